#pragma once
// The timed power-ups of a run (magnet, multiplier, boost) and the score multiplier. Only the
// fields the ride reads and writes are here so far; the durations by upgrade level, the
// count-down and the life bars are filled in by the run interface.
#include "engine/behaviour.h"

class PowerUpsController : public engine::Behaviour {
public:
    TILT_TYPE(PowerUpsController)

    float magnetPowerTime = 7;  // seconds
    bool isMagnetPowerStarted = false;
    int multiplierValue = 1;   // the multiplier level bought in the shop, at least 1
    int doubleX = 1;           // 2 while the multiplier power-up runs, else 1
    float multiplierTime = 7;  // seconds
    bool isMultiplierStarted = false;
    bool isBoostStarted = false;
};
