/*
 * Opens a help panel kDelay seconds after start, unless a stored flag says it was shown before.
 * start only hides the panel and schedules Show; Show reads and sets the flag and decides whether
 * time stands still.
 */
#include "run_ui/help_controller.h"

#include "engine/modal_layer.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/ride_helpers.h"

HelpController::HelpController() {
    operation("Show", &HelpController::Show);
    operation("Hide", &HelpController::Hide);
}

void HelpController::start() {
    if (engine::GameObject* panel = Help.get()) engine::ModalLayer::of(*panel);
    ride::setShown(Help, false);
    invoke("Show", kDelay);
}

void HelpController::Show() {
    engine::PlayerPrefs& prefs = world().prefs();
    engine::GameObject* panel = Help.get();
    if (prefs.getInt(kShownKey) != 0 || !panel) {
        ride::setShown(Help, false);
        return;
    }
    // Stored before the panel opens, so leaving the game with it open does not bring it back.
    prefs.setInt(kShownKey, 1);
    // Once the run has ended there is no time to hold, even where holdsRun is set.
    holdingRun = holdsRun && !GamePlayController::isGameEnded;
    engine::ModalLayer::of(*panel).setTimeScaleHold(holdingRun ? std::optional<float>(0.0f)
                                                               : std::nullopt);
    ride::setShown(Help, true);
}

void HelpController::Hide() {
    ride::setShown(Help, false);
    holdingRun = false;
}
