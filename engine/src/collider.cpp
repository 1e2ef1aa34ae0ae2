/*
 * Ties a collider to the world's physics while it is enabled, finds the body it belongs to and
 * computes its world box. A non-null physics_ is taken to mean registered, which guards against
 * adding or removing twice.
 */
#include "engine/collider.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

Collider::~Collider() {
    if (physics_) physics_->removeCollider(*this);
}

void Collider::engineEnable() {
    if (!physics_) world().physics().addCollider(*this);
}

void Collider::engineDisable() {
    if (physics_) physics_->removeCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // getComponentInParent<Rigidbody> without a cast of every component on the way.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (c->rigidbody_ && !c->destroyRequested()) return static_cast<Rigidbody*>(c.get());
    return nullptr;
}

Bounds Collider::bounds() const {
    const glm::mat4 m = transform().localToWorld();
    glm::mat3 rotation(1.0f);
    glm::vec3 scale(1.0f);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 axis(m[i]);
        scale[i] = glm::length(axis);
        // An axis scaled to zero becomes a zero column instead of a division by zero.
        rotation[i] = scale[i] > 0.0f ? axis / scale[i] : glm::vec3(0.0f);
    }
    const ColliderShape shape = worldShape(scale);
    const glm::vec3 at(m * glm::vec4(center, 1.0f));
    if (shape.kind == ColliderShape::Kind::Sphere) return {at, glm::vec3(shape.radius)};
    // Absolute columns give the axis-aligned box around the rotated one: a quarter turn about z
    // makes half extents (2, 1, 1) into (1, 2, 1).
    const glm::mat3 a(glm::abs(rotation[0]), glm::abs(rotation[1]), glm::abs(rotation[2]));
    return {at, a * shape.halfExtents};
}

}  // namespace engine
