#pragma once
// Spins its object about its own axes at a constant rate.
#include "engine/behaviour.h"

class TyreSpin : public engine::Behaviour {
public:
    TILT_TYPE(TyreSpin)

    float speed = 50;  // degrees per second per unit of axis
    float x = 0, y = 0, z = 0;

    void lateUpdate() override;
};
