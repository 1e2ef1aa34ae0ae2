#pragma once
// Part of the magnet's set-up: remembers the player's bike. The magnet itself is run by the bike,
// the power-up timers and the coins.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class CoinsMagnetPower : public engine::Behaviour {
public:
    TILT_TYPE(CoinsMagnetPower)

    engine::Ref<engine::GameObject> PlayerBike;  // the scene object tagged "Player"

    void start() override;
};
