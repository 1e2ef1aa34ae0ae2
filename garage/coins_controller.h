#pragma once
// A coin read-out of the menu screens: the balance ("TotalCoins") as plain decimal digits,
// read again every frame while it is shown. The shop's upgrades spend through its copy.
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"

class CoinsController : public engine::Behaviour {
public:
    TILT_TYPE(CoinsController)

    // [Scene-set]
    engine::Ref<engine::ScreenText> TotalCoinsText;

    // [Run state] The balance as last read (or as last spent through this copy).
    int TotalCoins = 0;

    void start() override;
    void update() override;

    // Writes the copy to its read-out.
    void show();

    // The balance as `keeper` has it, or from the store for a screen without a read-out.
    static int balanceThrough(const CoinsController* keeper, const engine::PlayerPrefs& prefs);
    // Takes `price` off that balance: the copy and its read-out first, then "TotalCoins". The
    // caller has checked that the balance covers it.
    static void spendThrough(CoinsController* keeper, engine::PlayerPrefs& prefs, int price);

private:
    void refresh();
};
