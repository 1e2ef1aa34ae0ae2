#pragma once
// The tilt hint at the start of a run; its removal starts the run (the ride controller's
// OnGameStart). Only the removal and its 3 s life are here so far; the hint's growth and the
// count of runs that showed it ("tiltPlayTimes") are filled in by the run interface.
#include "engine/behaviour.h"
#include "engine/object.h"

class GamePlayController;

class TiltTuto : public engine::Behaviour {
public:
    TILT_TYPE(TiltTuto)

    engine::Ref<GamePlayController> controller;  // told to start the run

    void start() override;
    void onDisable() override;
};
