#pragma once
// The boost's flame at the bike's exhaust: lit while the nitrous boost runs on a live bike, and
// flickering along its length. Only a look; the ride is the same with it or without.
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class playerBIKEControl;

class BoostFlame : public engine::Behaviour {
public:
    TILT_TYPE(BoostFlame)

    // [Scene-set]
    engine::Ref<engine::GameObject> flame;
    engine::Ref<playerBIKEControl> bike;
    float flicker = 0.22f;  // share of the flame's length it flickers by

    // [Run state]
    glm::vec3 restScale{1.0f};
    float lit = 0.0f;  // seconds the flame has burned

    void start() override;
    void lateUpdate() override;
};
