#pragma once
// Spins its object about its own axes at a constant rate while its first child keeps the world
// orientation it had at the start (a turning sign with an upright label, a rotating pickup).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/behaviour.h"

class Spin : public engine::Behaviour {
public:
    TILT_TYPE(Spin)

    float speed = 50;  // degrees per second per unit of axis
    float x = 0, y = 0, z = 0;
    glm::quat ChildRot{1.0f, 0.0f, 0.0f, 0.0f};

    void start() override;
    void lateUpdate() override;
};
