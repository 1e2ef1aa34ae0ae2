#pragma once
// Removes its object as soon as no camera sees it any more.
#include "engine/behaviour.h"

class Destroyer : public engine::Behaviour {
public:
    TILT_TYPE(Destroyer)

    void onBecameInvisible() override;
};
