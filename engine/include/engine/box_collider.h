#pragma once
// A box-shaped collider, scaled by its object's world scale.
#include "engine/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    TILT_TYPE(BoxCollider)
    BoxCollider() = default;
    explicit BoxCollider(const glm::vec3& boxSize, bool trigger = false) : size(boxSize) {
        isTrigger = trigger;
    }

    glm::vec3 size{1.0f};  // in the object's local units; may change at any time

    ColliderShape worldShape(const glm::vec3& scale) const override;
};

}  // namespace engine
