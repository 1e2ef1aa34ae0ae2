#pragma once
// The loading screen's spinner: a ring that fills round once a second, again and again, in
// unscaled time so that a paused game left behind does not stop it.
#include "engine/behaviour.h"

class LoadingCircle : public engine::Behaviour {
public:
    TILT_TYPE(LoadingCircle)
    float period = 1.0f;  // seconds a round
    void update() override;

private:
    float elapsed_ = 0;
};
