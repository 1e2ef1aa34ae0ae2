#include "run_ui/help_controller.h"

#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/ride_helpers.h"

HelpController::HelpController() {
    operation("Show", &HelpController::Show);
    operation("Hide", &HelpController::Hide);
}

void HelpController::start() {
    ride::setShown(Help, false);
    invoke("Show", kDelay);
}

void HelpController::Show() {
    engine::PlayerPrefs& prefs = world().prefs();
    if (prefs.getInt(kShownKey) == 0) {
        prefs.setInt(kShownKey, 1);
        ride::setShown(Help, true);
    } else {
        ride::setShown(Help, false);
    }
}

void HelpController::Hide() {
    ride::setShown(Help, false);
}
