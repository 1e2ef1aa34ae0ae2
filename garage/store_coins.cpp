/*
 * Reads and lowers the coin balance, through the screen's read-out if there is one and otherwise
 * straight in the prefs.
 */
#include "garage/store_coins.h"

#include <string>

#include "common/store_keys.h"

namespace garage {

int balanceThrough(const CoinsController* keeper, const engine::PlayerPrefs& prefs) {
    return keeper ? keeper->TotalCoins : prefs.getInt(keys::TotalCoins);
}

void spendThrough(CoinsController* keeper, engine::PlayerPrefs& prefs, int price) {
    // Worked out before either write, so the copy and the stored value agree.
    const int left = balanceThrough(keeper, prefs) - price;
    if (keeper) {
        keeper->TotalCoins = left;
        if (engine::ScreenText* t = keeper->TotalCoinsText.get()) t->text = std::to_string(left);
    }
    prefs.setInt(keys::TotalCoins, left);
}

}  // namespace garage
