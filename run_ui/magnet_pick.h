#pragma once
// Part of the magnet's set-up: names the coin a magnet pickup belongs with. It has no logic.
#include "engine/behaviour.h"
#include "engine/object.h"
#include "ride/coin_control.h"

class MagnetPick : public engine::Behaviour {
public:
    TILT_TYPE(MagnetPick)

    engine::Ref<coinControl> coins;
};
