#include "garage/single_purchase.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "garage/garage_store.h"
#include "garage/store_coins.h"
#include "ride/ride_helpers.h"
#include "common/store_keys.h"

using ride::setShown;

SinglePurchase::SinglePurchase() {
    operation("multiplierPurchase", &SinglePurchase::multiplierPurchase);
    operation("multiplierPurchaseYesClick", &SinglePurchase::multiplierPurchaseYesClick);
    operation("NoClick", &SinglePurchase::NoClick);
    operation("PlayClick", &SinglePurchase::PlayClick);
    operation("MultiplierPriceCalculation", &SinglePurchase::MultiplierPriceCalculation);
    operation("MultiplierUpgradedCompletely", &SinglePurchase::MultiplierUpgradedCompletely);
}

int SinglePurchase::priceFor(int factor) {
    // In single precision as the price always was (2250 per factor); a damaged store's huge
    // factor gives the largest price the balance can hold rather than an overflow.
    const float price = static_cast<float>(static_cast<long long>(factor) * 1500) * 1.5f;
    constexpr float kMax = static_cast<float>(std::numeric_limits<int>::max());
    if (price >= kMax) return std::numeric_limits<int>::max();
    if (price <= -kMax) return std::numeric_limits<int>::min();
    return static_cast<int>(price);
}

void SinglePurchase::start() {
    engine::PlayerPrefs& prefs = world().prefs();
    multiplierValue = prefs.getInt(keys::MultiplierValue);
    // 0 (never bought) is the first factor and is written back as such; below 0 is no factor
    // at all (a damaged store), and the ride takes it as 1 too.
    if (multiplierValue < 1) {
        multiplierValue = 1;
        prefs.setInt(keys::MultiplierValue, 1);
    }
    if (multiplierValue < multiplierMaxValue)
        showNextFactor();
    else
        MultiplierUpgradedCompletely();
    MultiplierPriceCalculation();
    engine::Log::line("Multiplier value is ...........", prefs.getInt(keys::MultiplierValue));
}

int SinglePurchase::balance() const {
    return garage::balanceThrough(coins.get(), world().prefs());
}

void SinglePurchase::showNextFactor() {
    if (engine::ScreenText* t = MultiplierValueText.get())
        t->text = std::to_string(static_cast<long long>(multiplierValue) + 1) + "X";
}

void SinglePurchase::MultiplierPriceCalculation() {
    Multiplierprice = priceFor(multiplierValue);
    if (engine::ScreenText* t = MultiplierPriceText.get())
        t->text = std::to_string(Multiplierprice);
}

void SinglePurchase::MultiplierUpgradedCompletely() {
    if (multiplierValue < multiplierMaxValue) return;
    setShown(MultiplierFullyUpgraded, true);
    setShown(MultiplierBuyBtn, false);
    if (engine::ScreenText* t = MultiplierValueText.get())
        t->text = std::to_string(multiplierMaxValue) + "X";
    setShown(PriceSlot, false);
}

void SinglePurchase::multiplierPurchase() {
    if (multiplierValue >= multiplierMaxValue) return;  // nothing left to buy
    if (balance() < Multiplierprice) {
        setShown(NotEnoughCoinsDialog, true);
        return;
    }
    garage::tellPrice(MultiplierPurchaseDialog.get(),
                      garage::priceQuestion("A factor of " + std::to_string(multiplierValue + 1),
                                            Multiplierprice, balance()));
    setShown(MultiplierPurchaseDialog, true);
}

void SinglePurchase::multiplierPurchaseYesClick() {
    setShown(MultiplierPurchaseDialog, false);
    // At the maximum there is no step to sell, and a balance gone short since the dialog opened
    // buys nothing: neither is charged.
    if (multiplierValue >= multiplierMaxValue) return;
    if (balance() < Multiplierprice) {
        setShown(NotEnoughCoinsDialog, true);
        return;
    }
    multiplierValue += 1;
    showNextFactor();
    MultiplierUpgradedCompletely();
    engine::PlayerPrefs& prefs = world().prefs();
    prefs.setInt(keys::MultiplierValue, multiplierValue);
    garage::spendThrough(coins.get(), prefs, Multiplierprice);
    MultiplierPriceCalculation();
}

void SinglePurchase::NoClick() {
    setShown(MultiplierPurchaseDialog, false);
}

void SinglePurchase::PlayClick() {
    setShown(LoadingSpin, true);
}
