#pragma once
// The base of the shapes that take part in contacts and ray casts.
//
// A collider belongs to the physics world while it is enabled and its object is active in the
// hierarchy; it is placed from its object's world transform (position, rotation and scale) at
// every physics step. See physics.h for which contacts are reported and to whom.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/bounds.h"
#include "engine/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// The shape of a collider in world units, as the physics world builds it.
struct ColliderShape {
    enum class Kind { Box, Sphere };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};  // boxes
    float radius = 0.5f;          // spheres

    bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports onTriggerEnter/onTriggerExit instead of onCollisionEnter.
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // in the object's local space

    // The rigid body that moves this collider: on its own object or the nearest parent.
    Rigidbody* attachedRigidbody() const;
    // The box around the collider in world space, at its object's current placement.
    Bounds bounds() const;

    // The shape for an object of world scale `scale` (absolute values per axis).
    virtual ColliderShape worldShape(const glm::vec3& scale) const = 0;

protected:
    Collider() = default;
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* physics_ = nullptr;  // set while registered
    std::uint32_t slot_ = 0;           // the physics world's record of this collider
};

}  // namespace engine
