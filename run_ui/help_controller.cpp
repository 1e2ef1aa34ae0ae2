#include "run_ui/help_controller.h"

#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/ride_helpers.h"
#include "run_ui/ui_control.h"

HelpController::HelpController() {
    operation("Show", &HelpController::Show);
    operation("Hide", &HelpController::Hide);
}

void HelpController::start() {
    ride::setShown(Help, false);
    invoke("Show", kDelay);
}

void HelpController::update() {
    // The panel's keys; while the pause panel is up the help is out of sight and keeps its keys
    // to itself.
    if (!open() || runPausedByHud()) return;
    engine::Input& in = world().input();
    if (in.getKeyDown("enter") || in.getKeyDown("escape")) Hide();
}

void HelpController::lateUpdate() {
    if (holdingRun && open() && !GamePlayController::isGameEnded &&
        world().time().timeScale != 0.0f)
        world().setTimeScale(0);
}

void HelpController::Show() {
    engine::PlayerPrefs& prefs = world().prefs();
    if (prefs.getInt(kShownKey) == 0) {
        prefs.setInt(kShownKey, 1);
        ride::setShown(Help, true);
        if (holdsRun && Help && !GamePlayController::isGameEnded) {
            holdingRun = true;
            world().setTimeScale(0);
        }
    } else {
        ride::setShown(Help, false);
    }
}

void HelpController::Hide() {
    ride::setShown(Help, false);
    if (!holdingRun) return;
    holdingRun = false;
    // A run the pause panel holds stays paused until that panel lets it go.
    if (!runPausedByHud() && !GamePlayController::isGameEnded) world().setTimeScale(1);
}

bool HelpController::open() const {
    const engine::GameObject* panel = Help.get();
    return panel && panel->activeInHierarchy();
}

bool HelpController::runPausedByHud() const {
    const UIControl* hud = UIControl::Static.get();
    return hud && hud->isPaused();
}
