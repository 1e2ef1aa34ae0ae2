#pragma once
// Gives a scenery object a random heading in steps of 10 degrees once, then removes itself.
#include "engine/behaviour.h"

class rockRotate : public engine::Behaviour {
public:
    TILT_TYPE(rockRotate)

    void start() override;
};
