#pragma once
// Turns a needle by the vertical speed of the rigid body on its own object.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class rigidSpeed : public engine::Behaviour {
public:
    TILT_TYPE(rigidSpeed)

    engine::Ref<engine::GameObject> needle;

    void update() override;
};
