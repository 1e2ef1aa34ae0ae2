#pragma once
// A coin balance read-out for the menus and the shop: "TotalCoins" read into `TotalCoins` when it
// starts and on every frame, and shown in plain decimal. The shop spends through it.
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class CoinsController : public engine::Behaviour {
public:
    TILT_TYPE(CoinsController)

    // [Scene-set]
    engine::Ref<engine::ScreenText> TotalCoinsText;

    // [Run state] the balance as last read
    int TotalCoins = 0;

    void start() override;
    void update() override;

private:
    void refresh();
};
