#pragma once
// The level flow's menu buttons: start (to the level selection), store, products, the rate-us
// prompt shown on some menu starts, and the link buttons.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class MainMenuButtons : public engine::Behaviour {
public:
    TILT_TYPE(MainMenuButtons)
    MainMenuButtons();

    engine::Ref<engine::GameObject> RateusDialogue;  // found by "RateUsDialogue" when unset

    void start() override;

    // [Operations]
    void StartButtonPressed();
    void StoreButtonPressed();
    void ProductsPurchaseButtonPressed();
    void CloseRateUs();
    void ShowGameCompleteAd();
    void MoreAppsButtonClick();
    void RateUsButtonClick();
    void PrivacyPolicyButtonPress();
    void MoreAppsCBButtonClick();
    void FBButtonClick();
    void TwitterButtonClick();
    void GPlusButtonClick();

    // Whether the rate-us prompt shows on the menu start that finds the count at n: the 2nd,
    // 4th, 7th, 10th ... start of a launch.
    static bool rateUsDueAt(int n) { return n >= 1 && (n == 1 || n % 3 == 0); }
};
