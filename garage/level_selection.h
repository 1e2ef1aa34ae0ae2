#pragma once
// The environment panel of the main menu: the hills (always open) and the city (bought with
// coins); choosing an open one starts the ride through the loading scene.
//
// An environment button's first child is its lock overlay (the hills' button has none), holding
// the price and the buy button. An environment button calls SelectEnvNum and SelectEnv with its
// index.
#include <string>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class levelSelection : public engine::Behaviour {
public:
    TILT_TYPE(levelSelection)
    levelSelection();

    // [Scene-set]
    engine::Ref<engine::GameObject> busSelection;  // the vehicle panel
    engine::Ref<engine::GameObject> BlackOut;      // the transition overlay
    engine::Ref<engine::ScreenText> TotalCoins;    // the balance read-out
    engine::Ref<engine::GameObject> LockEnv0;      // the hills' button
    engine::Ref<engine::GameObject> LockEnv1;      // the city's button
    engine::Ref<engine::GameObject> lowCoinText;   // the low-coins message
    // The question a BUY asks first (with the price), and its message; without one a BUY buys
    // at once.
    engine::Ref<engine::GameObject> buyDialog;
    engine::Ref<engine::ScreenText> buyQuestion;
    std::string scene = "GamePlay";  // the ride

    // [Run state]
    int totalCoinsCount = 0;

    void start() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

    // [Operations]
    void SelectEnvNum(int envNum);
    void SelectEnv(engine::GameObject& env);
    void SelectEnvAt(int envNum);  // SelectEnv with environment button envNum
    void PurchaseEnv1(int price);  // asks first, where the panel has its question
    void PurchaseEnv1YesClick();   // buys the city at the price asked about
    void PurchaseEnv1NoClick();
    void Close();

    static engine::GameObject* lockOverlayOf(engine::GameObject& env);

private:
    void readCoins();
    void buyCity(int price);
    void sayShort(int price);  // the low-coins message
    // The keys' focus comes up on this road's button.
    void focusRoad(int n);
    bool leaving_ = false;
    int askingPrice_ = -1;  // the city's price the open question is about
};
