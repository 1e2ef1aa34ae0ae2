#pragma once
// One of the on-screen pedals, held by mouse or touch: the button on the same object passes
// true to the ride controller while it is held and false when it is let go (RaceClick for the
// throttle, BreakClick for the brake).
#include "engine/behaviour.h"
#include "engine/event.h"
#include "engine/object.h"

class GamePlayController;

class PedalControl : public engine::Behaviour {
public:
    TILT_TYPE(PedalControl)

    enum class Pedal { Throttle, Brake };

    // [Scene-set]
    engine::Ref<GamePlayController> controller;
    Pedal pedal = Pedal::Throttle;

    // [Run state]
    bool held = false;

    void onEnable() override;
    void onDisable() override;

private:
    void send(bool on);

    engine::Subscription pressed_;
    engine::Subscription released_;
};
