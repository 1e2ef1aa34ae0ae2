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

    // [Run state]
    int totalCoinsCount = 0;

    void start() override;
    void update() override;
    void onDisable() override;

    // [Operations]
    void SelectBusNum(int busNum);
    void SelectBus(engine::GameObject& bus);
    void SelectBusAt(int busNum);  // SelectBus with vehicle button busNum (what buttons send)
    void PurchaseBus(int Num);
    void Close();

    // The lock overlay of a vehicle button, if it has one.
    static engine::GameObject* lockOverlayOf(engine::GameObject& bus);

private:
    void readCoins();
    void describe(int vehicle);
    int vehicleCount() const { return static_cast<int>(Vehicles.size()); }

    engine::Subscription shown_;
};
