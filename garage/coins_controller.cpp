/*
 * Copies the stored coin balance into a field and its text every frame, so a change made elsewhere
 * shows without notification.
 */
#include "garage/coins_controller.h"

#include <string>

#include "engine/prefs.h"
#include "engine/world.h"
#include "common/store_keys.h"

void CoinsController::start() {
    refresh();
}

void CoinsController::update() {
    refresh();
}

void CoinsController::refresh() {
    TotalCoins = world().prefs().getInt(keys::TotalCoins);
    if (engine::ScreenText* t = TotalCoinsText.get()) t->text = std::to_string(TotalCoins);
}
