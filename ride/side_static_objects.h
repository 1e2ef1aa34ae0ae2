#pragma once
// Marks roadside scenery that stays where it is; it has no behaviour of its own.
#include "engine/behaviour.h"

class sideStaticObjects : public engine::Behaviour {
public:
    TILT_TYPE(sideStaticObjects)
};
