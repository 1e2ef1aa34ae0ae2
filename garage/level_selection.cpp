/*
 * Runs the choice of road: a road's button stores its index and loads the ride, while a locked
 * city first goes through a purchase. PurchaseEnv1 checks the price and opens the question, the
 * yes answer hands the remembered price to buyCity, and buyCity checks ownership and balance again
 * before it charges. askingPrice_ links these steps, with -1 meaning that no question is open.
 * SelectEnv goes by the lock overlay and SelectEnvNum by the stored LockEnv1, so the two must
 * change together.
 */
#include "garage/level_selection.h"

#include "engine/button.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "garage/garage_store.h"
#include "ride/ride_helpers.h"
#include "run_ui/total_coins.h"
#include "garage/black_out_fade.h"
#include "common/vexa_application.h"
#include "common/store_keys.h"

using engine::GameObject;
using ride::setShown;

levelSelection::levelSelection() {
    operation("SelectEnvNum", &levelSelection::SelectEnvNum);
    operation("SelectEnv", &levelSelection::SelectEnvAt);
    operation("PurchaseEnv1", &levelSelection::PurchaseEnv1);
    operation("PurchaseEnv1YesClick", &levelSelection::PurchaseEnv1YesClick);
    operation("PurchaseEnv1NoClick", &levelSelection::PurchaseEnv1NoClick);
    operation("Close", &levelSelection::Close);
}

GameObject* levelSelection::lockOverlayOf(GameObject& env) {
    return env.transform().childCount() > 0 ? &env.transform().child(0)->gameObject() : nullptr;
}

void levelSelection::start() {
    readCoins();
    setShown(lowCoinText, false);
    setShown(buyDialog, false);
    if (GameObject* city = LockEnv1.get())
        if (GameObject* lock = lockOverlayOf(*city))
            lock->setActive(world().prefs().getInt(keys::LockEnv1) == 0);
}

void levelSelection::onEnable() {
    // The keys start on the first open road (the hills are always open), not on BACK.
    focusRoad(0);
}

void levelSelection::onDisable() {
    // A question must not outlive the panel, or a later yes could still buy at the old price.
    askingPrice_ = -1;
    setShown(buyDialog, false);
}

void levelSelection::focusRoad(int n) {
    int i = 0;
    // The roads stand in index order and i also advances past an empty slot, so n keeps meaning
    // the same road. Every button other than n loses its default mark.
    for (GameObject* road : {LockEnv0.get(), LockEnv1.get()}) {
        if (road)
            if (auto* b = road->getComponent<engine::Button>()) b->isDefault = i == n;
        ++i;
    }
}

void levelSelection::update() {
    readCoins();
}

void levelSelection::readCoins() {
    totalCoinsCount = world().prefs().getInt(keys::TotalCoins);
    if (engine::ScreenText* t = TotalCoins.get()) t->text = std::to_string(totalCoinsCount);
}

void levelSelection::SelectEnvNum(int envNum) {
    garage::playClick();
    // As with the bikes: a locked road is never stored, since the ride's restart reads it.
    if (!garage::environmentOwned(world().prefs(), envNum)) return;
    world().prefs().setInt(keys::SelectedEnv, envNum);
}

void levelSelection::SelectEnvAt(int envNum) {
    // An index other than 0 or 1 finds no button and the call does nothing.
    GameObject* env = envNum == 0 ? LockEnv0.get() : envNum == 1 ? LockEnv1.get() : nullptr;
    if (env) SelectEnv(*env);
}

void levelSelection::SelectEnv(GameObject& env) {
    garage::playClick();
    if (GameObject* lock = lockOverlayOf(env); lock && lock->activeSelf()) return;
    if (leaving_) return;  // a second press while the ride is on its way
    leaving_ = true;
    engine::Log::line("Selected Env ", world().prefs().getInt(keys::SelectedEnv));
    VEXAApplication::LoadLevel(scene);
}

void levelSelection::PurchaseEnv1(int price) {
    engine::Log::line("PurchaseEnv1");
    engine::PlayerPrefs& prefs = world().prefs();
    // A negative price would add coins when deducted, and would also read as no open question in
    // askingPrice_. A price of 0 passes.
    if (price < 0) {
        engine::Log::line("PurchaseEnv1: a price of ", price, " is refused");
        return;
    }
    if (garage::environmentOwned(prefs, 1)) return;  // bought already: never charged twice
    totalCoinsCount = prefs.getInt(keys::TotalCoins);
    if (totalCoinsCount < price) {
        sayShort(price);
        return;
    }
    GameObject* question = buyDialog.get();
    if (!question) {
        buyCity(price);
        return;
    }
    askingPrice_ = price;
    focusRoad(1);
    // With 5000 coins and a price of 3000, the question says that 2000 will be left.
    if (engine::ScreenText* t = buyQuestion.get())
        t->text = garage::priceQuestion("The city", price, totalCoinsCount);
    question->setActive(true);
}

void levelSelection::PurchaseEnv1YesClick() {
    // Copied before the reset, so a second yes finds -1 and buys nothing.
    const int price = askingPrice_;
    askingPrice_ = -1;
    setShown(buyDialog, false);
    if (price < 0) return;  // no question open: a stray press
    buyCity(price);
}

void levelSelection::PurchaseEnv1NoClick() {
    garage::playClick();
    askingPrice_ = -1;
    setShown(buyDialog, false);
    focusRoad(0);
}

void levelSelection::sayShort(int price) {
    garage::showLowCoins(lowCoinText, "NOT ENOUGH COINS: THE CITY COSTS " + std::to_string(price));
}

void levelSelection::buyCity(int price) {
    engine::PlayerPrefs& prefs = world().prefs();
    if (garage::environmentOwned(prefs, 1)) return;
    totalCoinsCount = prefs.getInt(keys::TotalCoins);
    // The balance may have changed while the question was open.
    if (totalCoinsCount < price) {
        sayShort(price);
        return;
    }
    BlackOutFade::switchOn(BlackOut);
    if (GameObject* city = LockEnv1.get())
        if (GameObject* lock = lockOverlayOf(*city)) lock->setActive(false);
    // The flag is what environmentOwned reads, so from here on SelectEnvNum accepts the city and a
    // further purchase returns early.
    prefs.setInt(keys::LockEnv1, 1);
    ::TotalCoins::addToBalance(prefs, -price);
    setShown(lowCoinText, false);
    // Read again because totalCoinsCount still holds the balance from before the deduction.
    readCoins();
    focusRoad(1);  // the city just bought: Enter rides it
}

void levelSelection::Close() {
    BlackOutFade::switchOn(BlackOut);
    gameObject().setActive(false);
    setShown(busSelection, true);
}
