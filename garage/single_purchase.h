#pragma once
// The score multiplier's factor ("MultiplierValue", 1 or more): bought one step at a time up to
// `multiplierMaxValue`, at 2250 coins times the current factor. The label shows the factor the
// next purchase gives ("2X" on a fresh install); at the maximum the buy button and the price
// give way to a fully-upgraded marker and the label shows the maximum.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"
#include "garage/coins_controller.h"

class SinglePurchase : public engine::Behaviour {
public:
    TILT_TYPE(SinglePurchase)
    SinglePurchase();

    // The price of the step after `factor`: the factor times 1500, times 1.5.
    static int priceFor(int factor);

    // [Scene-set]
    int multiplierMaxValue = 5;
    engine::Ref<engine::ScreenText> MultiplierPriceText;
    engine::Ref<engine::ScreenText> MultiplierValueText;
    engine::Ref<engine::GameObject> PriceSlot;
    engine::Ref<engine::GameObject> MultiplierPurchaseDialog;
    engine::Ref<engine::GameObject> MultiplierBuyBtn;
    engine::Ref<engine::GameObject> MultiplierFullyUpgraded;
    engine::Ref<engine::GameObject> NotEnoughCoinsDialog;
    engine::Ref<CoinsController> coins;
    engine::Ref<engine::GameObject> LoadingSpin;  // opens the ride a second after it shows

    // [Run state]
    int multiplierValue = 1;
    int Multiplierprice = 0;

    void start() override;

    // [Operations]
    void multiplierPurchase();
    void multiplierPurchaseYesClick();
    void NoClick();
    void PlayClick();
    void MultiplierPriceCalculation();
    void MultiplierUpgradedCompletely();

private:
    void showNextFactor();
    int balance() const;
};
