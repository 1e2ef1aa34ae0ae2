#pragma once
// The help panel shown once per installation, 7 s after the gameplay scene starts
// ("FirstTimeTruck" remembers that it was shown). Where the scene asks for it, the run stands
// still while the panel is open, so that a panel over the road never leaves the player riding
// blind; Enter or Escape (a gamepad's B) closes it, as does its close control.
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
    bool holdingRun = false;  // this panel stopped the run's time and owes it back

    static inline const std::string& kShownKey = keys::FirstTimeTruck;
    static constexpr float kDelay = 7.0f;  // seconds after the scene starts

    void start() override;
    void update() override;
    // After every other update, so that a resume from the pause panel while this panel is open
    // does not let the ride run on under it for a frame.
    void lateUpdate() override;

    // [Operations]
    void Show();
    void Hide();  // the panel's close control

private:
    bool open() const;
    bool runPausedByHud() const;
};
