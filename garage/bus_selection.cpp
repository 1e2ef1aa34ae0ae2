#include "garage/bus_selection.h"

#include "engine/ui.h"

#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/transform.h"
#include "engine/layer_stack.h"
#include "engine/world.h"
#include "garage/garage_store.h"
#include "ride/ride_helpers.h"
#include "garage/vehicle_turntable.h"
#include "run_ui/total_coins.h"
#include "common/bike_designs.h"
#include "garage/black_out_fade.h"
#include "common/store_keys.h"

using engine::GameObject;
using ride::setShown;

namespace {

// The card of the bike on the turntable stands out from the others.
constexpr glm::vec4 kCardColour{0.16f, 0.2f, 0.3f, 0.92f};
constexpr glm::vec4 kShownCardColour{0.95f, 0.62f, 0.12f, 0.96f};

}  // namespace

BusSelection::BusSelection() {
    operation("SelectBusNum", &BusSelection::SelectBusNum);
    operation("SelectBus", &BusSelection::SelectBusAt);
    operation("PurchaseBus", &BusSelection::PurchaseBus);
    operation("PurchaseBusYesClick", &BusSelection::PurchaseBusYesClick);
    operation("PurchaseBusNoClick", &BusSelection::PurchaseBusNoClick);
    operation("Close", &BusSelection::Close);
}

GameObject* BusSelection::lockOverlayOf(GameObject& bus) {
    // Index 1 is the second child, so a button with fewer than two children counts as having no
    // lock.
    engine::Transform* child =
        bus.transform().childCount() > 1 ? bus.transform().child(1) : nullptr;
    return child ? &child->gameObject() : nullptr;
}

void BusSelection::start() {
    setShown(EnvSelection, false);
    setShown(buyDialog, false);
    setShown(lowCoinText, false);
    readCoins();
    const engine::PlayerPrefs& prefs = world().prefs();
    for (int n = 1; n < vehicleCount(); ++n)
        if (GameObject* bus = Vehicles[static_cast<std::size_t>(n)].get())
            if (GameObject* lock = lockOverlayOf(*bus))
                lock->setActive(prefs.getInt(garage::lockBusKey(n)) == 0);
    if (VehicleTurntable* t = turntable.get()) {
        shown_ = t->shownChanged.subscribe([this](int n) { describe(n); });
        t->ShowSelected();
        describe(t->shown());
    }
}

void BusSelection::onEnable() {
    // The keys' focus comes up on the card of the bike that is ridden, so the turntable keeps
    // showing it until the player looks at another.
    focusCardOf(world().prefs().getInt(keys::SelectedBus));
    lastFocus_ = nullptr;
}

void BusSelection::focusCardOf(int vehicle) {
    for (int n = 0; n < vehicleCount(); ++n)
        if (GameObject* card = Vehicles[static_cast<std::size_t>(n)].get())
            if (auto* b = card->getComponent<engine::Button>()) b->isDefault = n == vehicle;
}

void BusSelection::update() {
    readCoins();
    VehicleTurntable* t = turntable.get();
    if (!t) return;
    // Moving the focus onto a card turns the table to that bike. The focus coming up on its
    // first card (after the panel's fade) leaves the table as it is.
    engine::Button* focus = world().ui().focusedButton();
    if (focus != lastFocus_.get()) {
        const bool moved = lastFocus_.get() != nullptr;
        lastFocus_ = focus;
        for (int n = 0; moved && focus && n < vehicleCount(); ++n)
            if (Vehicles[static_cast<std::size_t>(n)].get() == &focus->gameObject()) t->Show(n);
    }
    // Arrows the focus did not take (at the row's ends) turn the table round.
    const engine::Input& in = world().layers().input(gameObject());
    if (in.getKeyDown("left")) t->ShowPrevious();
    if (in.getKeyDown("right")) t->ShowNext();
}

void BusSelection::onDisable() {
    // A question left open (the panel closed under it) buys nothing.
    asking_ = -1;
    setShown(buyDialog, false);
    // Whatever was looked at, the hub shows the bike that is ridden.
    if (VehicleTurntable* t = turntable.get()) t->ShowSelected();
}

void BusSelection::readCoins() {
    totalCoinsCount = world().prefs().getInt(keys::TotalCoins);
    if (engine::ScreenText* t = TotalCoins.get()) t->text = std::to_string(totalCoinsCount);
}

void BusSelection::describe(int vehicle) {
    // The bound is the catalogue size, not the number of buttons, because the index goes into
    // kBikes below.
    if (vehicle < 0 || vehicle >= scenes::kBikeCount) return;
    for (int n = 0; n < vehicleCount(); ++n)
        if (GameObject* bus = Vehicles[static_cast<std::size_t>(n)].get())
            if (auto* card = bus->getComponent<engine::Image>())
                card->color = n == vehicle ? kShownCardColour : kCardColour;
    if (engine::ScreenText* t = vehicleName.get()) t->text = scenes::kBikes[vehicle].title;
    if (engine::ScreenText* t = vehicleStatus.get())
        t->text = vehicle == 0 ? "FREE"
                  : garage::vehicleOwned(world().prefs(), vehicle)
                      ? "OWNED"
                      : "LOCKED  -  " + std::to_string(garage::vehiclePrice(vehicle)) + " COINS";
}

void BusSelection::SelectBusNum(int busNum) {
    garage::playClick();
    if (VehicleTurntable* t = turntable.get()) t->Show(busNum);
    if (busNum < 0 || busNum >= vehicleCount()) return;
    // Only a bike the player may ride is stored: the ride and its restart read this key, and a
    // locked one would ride for free.
    if (!garage::vehicleOwned(world().prefs(), busNum)) return;
    world().prefs().setInt(keys::SelectedBus, busNum);
}

void BusSelection::SelectBusAt(int busNum) {
    if (busNum < 0 || busNum >= vehicleCount()) return;
    if (GameObject* bus = Vehicles[static_cast<std::size_t>(busNum)].get()) SelectBus(*bus);
}

void BusSelection::SelectBus(GameObject& bus) {
    if (GameObject* lock = lockOverlayOf(bus); lock && lock->activeSelf()) return;
    BlackOutFade::switchOn(BlackOut);
    setShown(EnvSelection, true);
    gameObject().setActive(false);
    engine::Log::line("Selected Bus ", world().prefs().getInt(keys::SelectedBus));
}

void BusSelection::PurchaseBus(int Num) {
    if (Num < 1 || Num >= vehicleCount()) {
        engine::Log::line("PurchaseBus: no vehicle ", Num, " to buy");
        return;
    }
    engine::PlayerPrefs& prefs = world().prefs();
    // Once bought, a second press (its button is hidden with the lock) must not charge again.
    if (garage::vehicleOwned(prefs, Num)) return;
    const int price = garage::vehiclePrice(Num);
    totalCoinsCount = prefs.getInt(keys::TotalCoins);
    if (VehicleTurntable* t = turntable.get()) t->Show(Num);
    if (totalCoinsCount < price) {
        sayShort(Num);
        return;
    }
    GameObject* question = buyDialog.get();
    if (!question) {
        buy(Num);
        return;
    }
    // The question says what this bike costs: a word that another one was too dear is stale.
    setShown(lowCoinText, false);
    // The bike asked about is the one the focus comes back to, whatever the answer.
    asking_ = Num;
    focusCardOf(Num);
    if (engine::ScreenText* t = buyQuestion.get())
        t->text = garage::priceQuestion("The " + std::string(scenes::kBikes[Num].title), price,
                                        totalCoinsCount);
    question->setActive(true);
}

void BusSelection::PurchaseBusYesClick() {
    const int n = asking_;
    asking_ = -1;
    setShown(buyDialog, false);
    if (n < 1) return;  // no question open: a stray press
    buy(n);
}

void BusSelection::PurchaseBusNoClick() {
    garage::playClick();
    asking_ = -1;
    setShown(buyDialog, false);
}

void BusSelection::sayShort(int Num) {
    garage::showLowCoins(lowCoinText, "NOT ENOUGH COINS: THE " +
                                          std::string(scenes::kBikes[Num].title) + " COSTS " +
                                          std::to_string(garage::vehiclePrice(Num)));
}

void BusSelection::buy(int Num) {
    engine::PlayerPrefs& prefs = world().prefs();
    const int price = garage::vehiclePrice(Num);
    totalCoinsCount = prefs.getInt(keys::TotalCoins);
    // The balance may have changed while the question was open.
    if (garage::vehicleOwned(prefs, Num)) return;
    if (totalCoinsCount < price) {
        sayShort(Num);
        return;
    }
    BlackOutFade::switchOn(BlackOut);
    if (GameObject* bus = Vehicles[static_cast<std::size_t>(Num)].get())
        if (GameObject* lock = lockOverlayOf(*bus)) lock->setActive(false);
    prefs.setInt(garage::lockBusKey(Num), 1);
    ::TotalCoins::addToBalance(prefs, -price);
    setShown(lowCoinText, false);  // no longer true of anything the player just did
    readCoins();
    // The bike just bought stays on the table with the focus on its card: Enter rides it.
    focusCardOf(Num);
    if (VehicleTurntable* t = turntable.get()) {
        t->Show(Num);
        describe(t->shown());
    }
}

void BusSelection::Close() {
    garage::playClick();
    BlackOutFade::switchOn(BlackOut);
    gameObject().setActive(false);
}
