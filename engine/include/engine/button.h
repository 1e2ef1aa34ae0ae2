#pragma once
// A pressable screen element. A press on it followed by a release on it is a click; the screen
// element system (UiSystem) delivers them from the pointer.
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/rect_transform.h"
#include "engine/ui_action.h"

namespace engine {

class Button : public Component {
public:
    TILT_TYPE(Button)

    bool interactable = true;
    std::vector<UiAction> onClickActions;  // scene-set, run first
    Event<> onClick;                       // code listeners, run after the actions
    Event<> onPress;                       // the pointer went down on the button (hold controls)
    Event<> onRelease;                     // the pointer came up after such a press, wherever it is

    // Interactable, enabled, active, and no group above turns interaction off.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    ScreenRect screenRect() const { return RectTransform::screenRectOf(gameObject()); }

    // A click as the pointer gives it (keyboard shortcuts, scripts). Does nothing and returns
    // false when the button is not interactable.
    bool click();

private:
    friend class UiSystem;
    bool pressed_ = false;
};

}  // namespace engine
