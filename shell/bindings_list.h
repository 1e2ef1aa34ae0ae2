#pragma once
// A list of the ride's actions and the keys and buttons bound to them (the pause panel's KEYS),
// written afresh whenever it is shown and while it is up, so that it says what the bindings are
// after the settings screen changed them.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class BindingsList : public engine::Behaviour {
public:
    TILT_TYPE(BindingsList)

    // [Scene-set] Each line's text and the action it describes.
    std::vector<std::pair<std::string, engine::Ref<engine::ScreenText>>> lines;

    void onEnable() override { refresh(); }
    void update() override { refresh(); }

private:
    void refresh();
};
