#include "garage/coins_controller.h"

#include <string>

#include "engine/prefs.h"
#include "engine/world.h"

void CoinsController::start() {
    refresh();
}

void CoinsController::update() {
    refresh();
}

void CoinsController::show() {
    if (engine::ScreenText* t = TotalCoinsText.get()) t->text = std::to_string(TotalCoins);
}

void CoinsController::refresh() {
    TotalCoins = world().prefs().getInt("TotalCoins");
    show();
}

int CoinsController::balanceThrough(const CoinsController* keeper,
                                    const engine::PlayerPrefs& prefs) {
    return keeper ? keeper->TotalCoins : prefs.getInt("TotalCoins");
}

void CoinsController::spendThrough(CoinsController* keeper, engine::PlayerPrefs& prefs, int price) {
    const int left = balanceThrough(keeper, prefs) - price;
    if (keeper) {
        keeper->TotalCoins = left;
        keeper->show();
    }
    prefs.setInt("TotalCoins", left);
}
