/*
 * Runs the three upgrade rows through one set of routines: each operation builds a Row of
 * references to one power-up's fields and hands it on. The start step loads the levels and draws
 * the rows, which also sets the prices that the purchase steps compare with the balance. A buy
 * press only opens a dialog; the yes answer checks again, raises and stores the level, spends the
 * coins and redraws the row.
 */
#include "garage/upgrades_purchase.h"

#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "garage/garage_store.h"
#include "garage/store_coins.h"
#include "ride/ride_helpers.h"
#include "common/store_keys.h"

using ride::setShown;

namespace {
// The price of the next level, by the current level 0 to 3; the same for every power-up.
constexpr int kPrices[] = {500, 1500, 3000, 10000};
// The top level, 4, has no entry in kPrices: the table needs one price fewer than there are
// levels.
constexpr int kTopLevel = UpgradesPurchase::kLevels - 1;
}  // namespace

UpgradesPurchase::UpgradesPurchase() {
    operation("MagnetPurchase", &UpgradesPurchase::MagnetPurchase);
    operation("MultiplierPurchase", &UpgradesPurchase::MultiplierPurchase);
    operation("BoostPurchase", &UpgradesPurchase::BoostPurchase);
    operation("MagnetPurchaseYesClick", &UpgradesPurchase::MagnetPurchaseYesClick);
    operation("MultiplierPurchaseYesClick", &UpgradesPurchase::MultiplierPurchaseYesClick);
    operation("BoostPurchaseYesClick", &UpgradesPurchase::BoostPurchaseYesClick);
    operation("NoClick", &UpgradesPurchase::NoClick);
    operation("OkClick", &UpgradesPurchase::OkClick);
    operation("MagnetMenuDisplay", &UpgradesPurchase::MagnetMenuDisplay);
    operation("MultiplierMenuDisplay", &UpgradesPurchase::MultiplierMenuDisplay);
    operation("BoostMenuDisplay", &UpgradesPurchase::BoostMenuDisplay);
    operation("MagnetPurchasedImagesDisplay", &UpgradesPurchase::MagnetPurchasedImagesDisplay);
    operation("MultiplierPurchasedImagesDisplay",
              &UpgradesPurchase::MultiplierPurchasedImagesDisplay);
    operation("BoostPurchasedImagesDisplay", &UpgradesPurchase::BoostPurchasedImagesDisplay);
}

std::optional<int> UpgradesPurchase::priceOfNextLevel(int level) {
    // Level 3 gives 10000 and level 4 gives none; the check also keeps a bad level from indexing
    // outside kPrices.
    if (level < 0 || level >= kTopLevel) return std::nullopt;
    return kPrices[level];
}

// The references reach the component's own fields, so a write through a Row changes this object
// even when the Row is passed by value. The initialisers must follow the order of Row's members:
// price and count are both int references, and swapping them would still compile.
UpgradesPurchase::Row UpgradesPurchase::magnet() {
    return {"Magnet",
            keys::MagnetPurchaseCount,
            MagnetPrice,
            MagnetPurchaseCount,
            MagnetPriceSlot,
            MagnetPriceText,
            MagnetPurchaseDialog,
            MagnetPurchasedImage,
            MagnetBuyBtn,
            MagnetUpgraded};
}

UpgradesPurchase::Row UpgradesPurchase::multiplier() {
    return {"Multiplier",
            keys::MultiplierPurchaseCount,
            MultiplierPrice,
            MultiplierPurchaseCount,
            MultiplierPriceSlot,
            MultiplierPriceText,
            MultiplierPurchaseDialog,
            MultiplierPurchasedImage,
            MultiplierBuyBtn,
            MultiplierUpgraded};
}

UpgradesPurchase::Row UpgradesPurchase::boost() {
    return {"Boost",
            keys::BoostPurchaseCount,
            BoostPrice,
            BoostPurchaseCount,
            BoostPriceSlot,
            BoostPriceText,
            BoostPurchaseDialog,
            BoostPurchasedImage,
            BoostBuyBtn,
            BoostUpgraded};
}

void UpgradesPurchase::start() {
    setShown(NotEnoughCoinsDialog, false);
    for (Row r : {magnet(), multiplier(), boost()}) {
        // The level must be in place before menuDisplay, which picks the price from it.
        r.count = world().prefs().getInt(r.levelKey);
        menuDisplay(r);
    }
}

int UpgradesPurchase::balance() const {
    return garage::balanceThrough(coins.get(), world().prefs());
}

void UpgradesPurchase::menuDisplay(Row r) {
    // A stored 7, say, leaves the row's objects and price as they were.
    if (r.count < 0 || r.count > kTopLevel) {
        engine::Log::line("UpgradesPurchase: ", r.levelKey, " ", r.count, " is not a level");
        return;
    }
    if (std::optional<int> price = priceOfNextLevel(r.count)) {
        // The purchase steps charge this field, so the row has to be redrawn whenever its level
        // changes.
        r.price = *price;
        if (engine::ScreenText* t = r.priceText.get()) t->text = std::to_string(r.price);
        marksDisplay(r);
        return;
    }
    // The price field keeps its last value here, 10000 after buying level 4, so it is the level
    // check in purchase that bars another step, not the price.
    marksDisplay(r);
    if (engine::ScreenText* t = r.priceText.get()) t->text = "0";
    setShown(r.buyBtn, false);
    setShown(r.upgraded, true);
    setShown(r.priceSlot, false);
}

// Level 2 shows marks 0, 1 and 2; a negative level shows none, and one past the top stops at the
// last mark.
void UpgradesPurchase::marksDisplay(Row r) {
    // Marks are only ever shown: a level never goes down.
    for (int i = 0; i <= r.count && i < kLevels; ++i) setShown(r.marks[i], true);
}

void UpgradesPurchase::purchase(Row r) {
    // A level with no next one (the top, or a stored value that is no level) is not for sale,
    // whatever its buy button shows.
    if (!priceOfNextLevel(r.count)) {
        engine::Log::line("UpgradesPurchase: ", r.name, " level ", r.count, " has no next level");
        return;
    }
    if (balance() < r.price) {
        setShown(NotEnoughCoinsDialog, true);
        return;
    }
    // Nothing is charged yet; the dialog only quotes the price against the balance.
    garage::tellPrice(r.dialog.get(), garage::priceQuestion("The next level", r.price, balance()));
    setShown(r.dialog, true);
}

void UpgradesPurchase::purchaseYes(Row r) {
    // Closed before the checks, so that the early returns below leave it hidden too.
    setShown(r.dialog, false);
    // The dialog was opened for a level and a balance that may have changed since (another
    // purchase, a second press): a level past the top or a balance that goes short buys nothing.
    if (!priceOfNextLevel(r.count)) return;
    if (balance() < r.price) {
        setShown(NotEnoughCoinsDialog, true);
        return;
    }
    r.count += 1;
    engine::PlayerPrefs& prefs = world().prefs();
    prefs.setInt(r.levelKey, r.count);
    // Must come before menuDisplay, which replaces the price through the same reference: buying
    // level 1 takes 500, and only then does the field become 1500.
    garage::spendThrough(coins.get(), prefs, r.price);
    menuDisplay(r);
}

void UpgradesPurchase::MagnetPurchase() {
    purchase(magnet());
}
void UpgradesPurchase::MultiplierPurchase() {
    purchase(multiplier());
}
void UpgradesPurchase::BoostPurchase() {
    purchase(boost());
}
void UpgradesPurchase::MagnetPurchaseYesClick() {
    purchaseYes(magnet());
}
void UpgradesPurchase::MultiplierPurchaseYesClick() {
    purchaseYes(multiplier());
}
void UpgradesPurchase::BoostPurchaseYesClick() {
    purchaseYes(boost());
}

// One answer serves all three dialogs: whichever is open closes, with coins and levels untouched.
void UpgradesPurchase::NoClick() {
    setShown(MagnetPurchaseDialog, false);
    setShown(MultiplierPurchaseDialog, false);
    setShown(BoostPurchaseDialog, false);
}

void UpgradesPurchase::OkClick() {
    setShown(NotEnoughCoinsDialog, false);
}

// Redraws from the level in memory, without reading the prefs again.
void UpgradesPurchase::MagnetMenuDisplay() {
    menuDisplay(magnet());
}
void UpgradesPurchase::MultiplierMenuDisplay() {
    menuDisplay(multiplier());
}
void UpgradesPurchase::BoostMenuDisplay() {
    menuDisplay(boost());
}
void UpgradesPurchase::MagnetPurchasedImagesDisplay() {
    marksDisplay(magnet());
}
void UpgradesPurchase::MultiplierPurchasedImagesDisplay() {
    marksDisplay(multiplier());
}
void UpgradesPurchase::BoostPurchasedImagesDisplay() {
    marksDisplay(boost());
}
