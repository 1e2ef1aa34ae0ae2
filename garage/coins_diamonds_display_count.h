#pragma once
// Coin and diamond read-outs: every frame "TotalCoins" and "TotalDiamonds" in plain decimal,
// each where the screen has that read-out.
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class CoinsDiamondsDisplayCount : public engine::Behaviour {
public:
    TILT_TYPE(CoinsDiamondsDisplayCount)

    // [Scene-set] either may be left empty
    engine::Ref<engine::ScreenText> CoinsCountDisplay;
    engine::Ref<engine::ScreenText> DiamondsCountDisplay;

    void update() override;
};
