#pragma once
// The ride's keys: W or Up accelerate and S, Down or Space brake while held (the controls get
// true on the press and false on the release), C switches the camera view.
#include "engine/behaviour.h"
#include "engine/object.h"

class GamePlayController;

class RideKeyboardControls : public engine::Behaviour {
public:
    TILT_TYPE(RideKeyboardControls)

    engine::Ref<GamePlayController> controller;

    void update() override;
    void onDisable() override;

private:
    bool accelerating_ = false;
    bool braking_ = false;
};
