#pragma once
// Rigid bodies, colliders, contacts and ray casts. (Being filled in.)
#include <glm/glm.hpp>
#include <optional>

#include "engine/component.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;  // the other side
    GameObject* gameObject = nullptr;
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    // One fixed step: integrate bodies, detect contacts, deliver begin/end after the step.
    void step(float dt);

private:
    World& world_;
};

}  // namespace engine
