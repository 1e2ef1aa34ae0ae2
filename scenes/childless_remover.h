#pragma once
// Removes a grouping object once its last child is gone (a coin group whose coins were all
// collected or left behind), so spawned groups do not pile up along a long ride.
#include "engine/behaviour.h"

class ChildlessRemover : public engine::Behaviour {
public:
    TILT_TYPE(ChildlessRemover)
    ChildlessRemover();

    float checkPeriod = 1.0f;  // seconds between looks

    void start() override;
    void check();
};
