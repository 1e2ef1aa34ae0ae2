#pragma once
// The help panel shown once per installation, 7 s after the gameplay scene starts
// ("FirstTimeTruck" remembers that it was shown). The panel is a modal layer: where the scene
// asks for it, the run stands still while the panel is open, so that a panel over the road
// never leaves the player riding blind; its close control closes it, by a click, Enter (it has
// the focus) or Escape (a gamepad's B), whose cancel it is.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "common/store_keys.h"

class HelpController : public engine::Behaviour {
public:
    TILT_TYPE(HelpController)
    HelpController();

    // [Scene-set]
    engine::Ref<engine::GameObject> Help;  // the help panel
    bool holdsRun = false;                 // the run's time stands still while the panel is open

    // [Run state]
    bool holdingRun = false;  // the open panel holds the run's time

    static inline const std::string& kShownKey = keys::FirstTimeTruck;
    static constexpr float kDelay = 7.0f;  // seconds after the scene starts

    void start() override;

    // [Operations]
    void Show();
    void Hide();  // the panel's close control
};
