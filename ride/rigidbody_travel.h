#pragma once
// Marks scenery carried by a rigid body; it has no behaviour of its own.
#include "engine/behaviour.h"

class rigidbodyTravel : public engine::Behaviour {
public:
    TILT_TYPE(rigidbodyTravel)
};
