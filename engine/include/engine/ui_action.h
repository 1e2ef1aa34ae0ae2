#pragma once
// A scene-set reaction of a control: an operation by name sent to an object, the way scene
// content wires a button to a behaviour without code.
#include <string>

#include "engine/arg.h"
#include "engine/object.h"

namespace engine {

class GameObject;

struct UiAction {
    Ref<GameObject> target;
    std::string operation;
    Arg arg;  // sent as given; when empty, the control's own value (a slider's) is sent

    // Sends the operation; a target that is gone is logged and skipped.
    void run(const Arg& controlValue = {}) const;
};

}  // namespace engine
