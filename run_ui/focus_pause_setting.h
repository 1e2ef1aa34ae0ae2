#pragma once
// The settings toggle for pausing a run when the window loses the focus ("PauseOnFocusLoss",
// 1 or absent = pause, 0 = keep riding). The choice is stored, so it holds in later runs.
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class FocusPauseSetting : public engine::Behaviour {
public:
    TILT_TYPE(FocusPauseSetting)
    FocusPauseSetting();

    engine::Ref<engine::ScreenText> label;  // shows the current choice

    void start() override;

    // [Operations]
    void Toggle();  // the toggle's button

    // Whether a lost focus pauses the run.
    static bool enabledIn(engine::World& world);

private:
    void refresh();
};
