#pragma once
// A sphere-shaped collider; the largest axis of its object's world scale scales the radius.
#include "engine/collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    TILT_TYPE(SphereCollider)
    SphereCollider() = default;
    explicit SphereCollider(float r, bool trigger = false) : radius(r) { isTrigger = trigger; }

    float radius = 0.5f;  // in the object's local units; may change at any time

    ColliderShape worldShape(const glm::vec3& scale) const override;
};

}  // namespace engine
