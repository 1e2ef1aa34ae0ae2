#pragma once
// The vehicle panel of the main menu: the bikes on the turntable, their buttons with lock
// overlays and prices, buying with coins and choosing the bike to ride, which leads on to the
// environment panel.
//
// Each vehicle button's second child is its lock overlay (vehicle 0 has none), holding the
// price and the buy button. A vehicle button calls SelectBusNum and SelectBus with its index.
// Left and right (keys, gamepad pad) turn the turntable to the previous and next bike.
#include <string>
#include <vector>

#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class VehicleTurntable;

class BusSelection : public engine::Behaviour {
public:
    TILT_TYPE(BusSelection)
    BusSelection();

    // [Scene-set]
    engine::Ref<engine::GameObject> BlackOut;               // the transition overlay
    engine::Ref<engine::GameObject> EnvSelection;           // the environment panel
    engine::Ref<engine::ScreenText> TotalCoins;             // the balance read-out
    engine::Ref<engine::GameObject> lowCoinText;            // the low-coins message
    std::vector<engine::Ref<engine::GameObject>> Vehicles;  // buttons, by vehicle index
    engine::Ref<VehicleTurntable> turntable;
    engine::Ref<engine::ScreenText> vehicleName;    // the shown bike's name
    engine::Ref<engine::ScreenText> vehicleStatus;  // owned, or its price
    // The question a BUY asks first (with the price), and its message; without one a BUY buys
    // at once.
    engine::Ref<engine::GameObject> buyDialog;
    engine::Ref<engine::ScreenText> buyQuestion;

    // [Run state]
    int totalCoinsCount = 0;

    void start() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

    // [Operations]
    void SelectBusNum(int busNum);
    void SelectBus(engine::GameObject& bus);
    void SelectBusAt(int busNum);  // SelectBus with vehicle button busNum (what buttons send)
    void PurchaseBus(int Num);     // asks first, where the panel has its question
    void PurchaseBusYesClick();    // buys the bike the question was about
    void PurchaseBusNoClick();
    void Close();

    // The lock overlay of a vehicle button, if it has one.
    static engine::GameObject* lockOverlayOf(engine::GameObject& bus);

private:
    engine::Ref<engine::Button> lastFocus_;  // the turntable follows the focused card
    void readCoins();
    void describe(int vehicle);
    // Buys bike `n` now, if the balance still allows; the focus stays with its card.
    void buy(int n);
    void sayShort(int n);  // the low-coins message for bike n
    // The keys' focus comes back to this bike's card (after a question, or when shown).
    void focusCardOf(int n);
    int asking_ = -1;  // the bike the open question is about
    int vehicleCount() const { return static_cast<int>(Vehicles.size()); }

    engine::Subscription shown_;
};
