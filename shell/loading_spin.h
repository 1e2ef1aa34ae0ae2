#pragma once
// The spinner that opens the ride a second after it is first shown.
#include "engine/behaviour.h"
#include "engine/routine.h"

class LoadingSpin : public engine::Behaviour {
public:
    TILT_TYPE(LoadingSpin)
    void start() override;

private:
    engine::Routine open();
};
