#pragma once
// How the upgrade and factor shops spend: through the screen's coin read-out, whose copy of
// the balance is fresh every frame, or through the store itself for a screen without one.
#include "engine/prefs.h"
#include "garage/coins_controller.h"

namespace garage {

// The balance as `keeper` has it, or from the store for a screen without a read-out.
int balanceThrough(const CoinsController* keeper, const engine::PlayerPrefs& prefs);

// Takes `price` off that balance: the copy and its read-out first, then "TotalCoins". The
// caller has checked that the balance covers it.
void spendThrough(CoinsController* keeper, engine::PlayerPrefs& prefs, int price);

}  // namespace garage
