#pragma once
// The help panel shown once per installation, 7 s after the gameplay scene starts
// ("FirstTimeTruck" remembers that it was shown).
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class HelpController : public engine::Behaviour {
public:
    TILT_TYPE(HelpController)
    HelpController();

    engine::Ref<engine::GameObject> Help;  // the help panel

    static constexpr const char* kShownKey = "FirstTimeTruck";
    static constexpr float kDelay = 7.0f;  // seconds after the scene starts

    void start() override;

    // [Operations]
    void Show();
    void Hide();  // the panel's close control
};
