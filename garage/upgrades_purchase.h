#pragma once
// The upgrade shop: three power-ups (magnet, score multiplier, boost), each with five levels
// 0 to 4 stored under "MagnetPurchaseCount", "MultiplierPurchaseCount" and "BoostPurchaseCount".
// A higher level makes the power-up last longer in the ride. Each row shows the price of the
// next level, one mark per level reached, and a buy button that opens a confirm dialog (or the
// not-enough-coins dialog); at level 4 the buy button and price give way to a fully-upgraded
// marker. Coins are spent through the screen's CoinsController copy of the balance.
#include <array>
#include <optional>
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"
#include "garage/coins_controller.h"

class UpgradesPurchase : public engine::Behaviour {
public:
    TILT_TYPE(UpgradesPurchase)
    UpgradesPurchase();

    static constexpr int kLevels = 5;  // 0 to 4
    // The price of the level after `level`; none at the top level or outside 0 to 4.
    static std::optional<int> priceOfNextLevel(int level);

    using Marks = std::array<engine::Ref<engine::GameObject>, kLevels>;

    // [Scene-set] Magnet.
    engine::Ref<engine::GameObject> MagnetPriceSlot;
    engine::Ref<engine::ScreenText> MagnetPriceText;
    engine::Ref<engine::GameObject> MagnetPurchaseDialog;
    Marks MagnetPurchasedImage;
    engine::Ref<engine::GameObject> MagnetBuyBtn;
    engine::Ref<engine::GameObject> MagnetUpgraded;
    // [Scene-set] Multiplier.
    engine::Ref<engine::GameObject> MultiplierPriceSlot;
    engine::Ref<engine::ScreenText> MultiplierPriceText;
    engine::Ref<engine::GameObject> MultiplierPurchaseDialog;
    Marks MultiplierPurchasedImage;
    engine::Ref<engine::GameObject> MultiplierBuyBtn;
    engine::Ref<engine::GameObject> MultiplierUpgraded;
    // [Scene-set] Boost.
    engine::Ref<engine::GameObject> BoostPriceSlot;
    engine::Ref<engine::ScreenText> BoostPriceText;
    engine::Ref<engine::GameObject> BoostPurchaseDialog;
    Marks BoostPurchasedImage;
    engine::Ref<engine::GameObject> BoostBuyBtn;
    engine::Ref<engine::GameObject> BoostUpgraded;
    // [Scene-set] Shared.
    engine::Ref<engine::GameObject> NotEnoughCoinsDialog;
    engine::Ref<CoinsController> coins;

    // [Run state] Prices of the next level and copies of the level keys.
    int MagnetPrice = 0, MagnetPurchaseCount = 0;
    int MultiplierPrice = 0, MultiplierPurchaseCount = 0;
    int BoostPrice = 0, BoostPurchaseCount = 0;

    void start() override;

    // [Operations] The buy buttons, the dialogs' answers, and the rows' redraws.
    void MagnetPurchase();
    void MultiplierPurchase();
    void BoostPurchase();
    void MagnetPurchaseYesClick();
    void MultiplierPurchaseYesClick();
    void BoostPurchaseYesClick();
    void NoClick();
    void OkClick();
    void MagnetMenuDisplay();
    void MultiplierMenuDisplay();
    void BoostMenuDisplay();
    void MagnetPurchasedImagesDisplay();
    void MultiplierPurchasedImagesDisplay();
    void BoostPurchasedImagesDisplay();

private:
    // One power-up's fields, so the three rows share one piece of code.
    struct Row {
        const char* name;
        const std::string& levelKey;
        int& price;
        int& count;
        engine::Ref<engine::GameObject>& priceSlot;
        engine::Ref<engine::ScreenText>& priceText;
        engine::Ref<engine::GameObject>& dialog;
        Marks& marks;
        engine::Ref<engine::GameObject>& buyBtn;
        engine::Ref<engine::GameObject>& upgraded;
    };
    Row magnet();
    Row multiplier();
    Row boost();

    void menuDisplay(Row r);
    void marksDisplay(Row r);
    void purchase(Row r);
    void purchaseYes(Row r);
    int balance() const;
};
