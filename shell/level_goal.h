#pragma once
// A level's goal on the ride: the distance to reach, shown as it is covered. Reaching it banks
// the run's coins and completes the level; a crash before it fails the level once the ride's
// own tally has banked them.
#include "engine/behaviour.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class LevelGoal : public engine::Behaviour {
public:
    TILT_TYPE(LevelGoal)
    LevelGoal();

    engine::Ref<engine::ScreenText> Readout;
    float FailDelay = 2.5f;  // seconds of the crash before the failed screen

    // [Run state]
    int Level = 0;
    double Goal = 0;
    bool Ended = false;
    bool Reached = false;  // the goal was reached: the level is complete and its coins banked

    void start() override;
    void update() override;
    void ShowLevelFailed();
};
