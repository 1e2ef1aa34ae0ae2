/*
 * Buys a product for coins or diamonds, keeps its count in the prefs and refreshes its display.
 * Init must run first, since it reads the stored count that UpdatePurchase later raises and writes
 * back. Both purchase paths test currency, balance and ownership in that order and change nothing
 * until all three pass.
 */
#include "shell/product_info.h"

#include <limits>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "run_ui/total_coins.h"
#include "shell/rating_system.h"
#include "common/store_keys.h"

namespace {

engine::PlayerPrefs& store() {
    return engine::World::get().prefs();
}

void show(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}

// Switching off leaves the old text in place.
void showText(const engine::Ref<engine::ScreenText>& t, bool on, const std::string& s = {}) {
    auto* text = t.get();
    if (!text) return;
    text->gameObject().setActive(on);
    if (on) text->text = s;
}

}  // namespace

// ProductId must be set before this, as it selects the stored count.
void ProductInfo::Init() {
    engine::Log::line("Counstructor");
    PurchasedCount = store().getInt(keys::Product(ProductId));
    RefreshUI();
}

bool ProductInfo::CanPurchase() const {
    if (!Consumeable && PurchasedCount != 0) {
        engine::Log::line("Non-Consumable Already Purchased, Cannot Purchase More");
        return false;
    }
    return true;
}

bool ProductInfo::TryPurchaseWithCoins() {
    const int coins = store().getInt(keys::TotalCoins);
    engine::Log::line("Trying To Purchase ", ProductId, " Price  ", PriceInCoins, " Total Coins ",
                      coins);
    if (!PurchaseWithCoins) {
        engine::Log::line("Out 1");
        return false;
    }
    // A balance equal to the price is enough: 100 coins buy at 100, 99 do not.
    if (coins < PriceInCoins) {
        engine::Log::line("Out 2");
        return false;
    }
    if (!CanPurchase()) {
        engine::Log::line("Out 3");
        return false;
    }
    UpdatePurchase();
    // Widened before the sign is changed, because the lowest int has no positive counterpart in
    // int.
    TotalCoins::addToBalance(store(), -static_cast<long long>(PriceInCoins));
    if (auto* rating = RatingSystem::Instance.get()) rating->EventDidOccur("AnyCoinPurchase");
    return true;
}

// Makes the same tests as with coins, but the rating system is not told of the purchase.
bool ProductInfo::TryPurchaseWithDiamonds() {
    engine::Log::line("Trying To Purchase ", ProductId, " Price  ", PriceInDiamonds);
    if (!PurchaseWithDiamonds) {
        engine::Log::line("Out 1");
        return false;
    }
    if (store().getInt(keys::TotalDiamonds) < PriceInDiamonds) {
        engine::Log::line("Out 2");
        return false;
    }
    if (!CanPurchase()) {
        engine::Log::line("Out 3");
        return false;
    }
    store().addInt(keys::TotalDiamonds, -static_cast<long long>(PriceInDiamonds));
    UpdatePurchase();
    return true;
}

// Takes no payment and makes no ownership test, so a gift can use it too. It writes the count held
// here, not an increment: with 3 stored and loaded it writes 4, but without Init it would write 1
// over the 3.
void ProductInfo::UpdatePurchase() {
    // A count past the store's range stays at its end rather than wrapping round.
    if (PurchasedCount < std::numeric_limits<int>::max()) ++PurchasedCount;
    RefreshUI();
    const std::string key = keys::Product(ProductId);
    store().setInt(key, PurchasedCount);
    engine::Log::line("Updating Product ", key, " ", store().getInt(key));
}

void ProductInfo::RefreshUI() {
    if (!DoesContainsUI) return;
    showText(Product.Name, true, ProductName);
    if (Consumeable) {
        showText(Product.ConsumablePurchasedCount, true, std::to_string(PurchasedCount));
        show(Product.NonConsumableLockedImage, false);
        show(Product.NonConsumablePurchasedImage, false);
    } else {
        showText(Product.ConsumablePurchasedCount, false);
        if (PurchasedCount != 0) {
            show(Product.NonConsumableLockedImage, false);
            show(Product.NonConsumablePurchasedImage, true);
        } else {
            show(Product.NonConsumablePurchasedImage, false);
        }
    }
    // A price shows only if the product is sold in that currency.
    showText(Product.PriceInCoins, PurchaseWithCoins, std::to_string(PriceInCoins));
    showText(Product.PriceInDiamonds, PurchaseWithDiamonds, std::to_string(PriceInDiamonds));
}
