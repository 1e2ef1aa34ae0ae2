#pragma once
// The placeholder main menu's behaviour: the balances read-out and the start button (Enter or
// Space too), which clicks and loads the ride through the loading scene. Time runs normally in
// the menu, whatever the ride left.
#include <string>

#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class MainMenuStart : public engine::Behaviour {
public:
    TILT_TYPE(MainMenuStart)
    MainMenuStart();

    // [Scene-set]
    engine::Ref<engine::Button> startButton;
    engine::Ref<engine::ScreenText> balanceText;  // "TotalCoins" and "BestScore"
    std::string scene = "GamePlay";

    void start() override;
    void update() override;

    // [Operations]
    void StartRide();

private:
    engine::Subscription clicked_;
    bool leaving_ = false;
};
