/*
 * Keeps the choice only in the preferences and reads it afresh for each toggle and label update,
 * so there is no second copy to keep in step.
 */
#include "run_ui/focus_pause_setting.h"

#include "engine/prefs.h"
#include "engine/world.h"
#include "run_ui/ui_control.h"

FocusPauseSetting::FocusPauseSetting() {
    operation("Toggle", &FocusPauseSetting::Toggle);
}

bool FocusPauseSetting::enabledIn(engine::World& world) {
    // A store without the key counts as on, through the default of 1.
    return world.prefs().getInt(UIControl::kPauseOnFocusLossKey, 1) != 0;
}

void FocusPauseSetting::start() {
    refresh();
}

void FocusPauseSetting::Toggle() {
    world().prefs().setInt(UIControl::kPauseOnFocusLossKey, enabledIn(world()) ? 0 : 1);
    refresh();
}

void FocusPauseSetting::refresh() {
    if (engine::ScreenText* t = label.get())
        t->text = enabledIn(world()) ? "PAUSE WHEN UNFOCUSED: ON" : "PAUSE WHEN UNFOCUSED: OFF";
}
