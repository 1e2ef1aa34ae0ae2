/*
 * Gathers forces on a body between steps and turns them into motion of its transform. addForce
 * only accumulates; integrate applies pending poses, consumes what was gathered, updates the
 * velocities and then moves the object. The position and rotation accessors go straight to the
 * transform, so the body holds no second copy of its pose.
 */
#include "engine/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Rigidbody::~Rigidbody() {
    if (physics_) physics_->removeRigidbody(*this);
}

void Rigidbody::engineEnable() {
    // The test skips the call when the body already has a physics world.
    if (!physics_) world().physics().addRigidbody(*this);
}

void Rigidbody::engineDisable() {
    if (physics_) physics_->removeRigidbody(*this);
}

void Rigidbody::addForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic) return;
    // The floor keeps a zero or negative mass from dividing by zero or reversing the push.
    const float m = std::max(mass, 1e-7f);
    // force_ holds acceleration, not force, and velocityChange_ holds speed. With mass 2, a Force
    // of 10 adds 5, worth 0.1 of velocity over a 0.02 step; an Impulse of 10 adds the full 5 at
    // once.
    switch (mode) {
        case ForceMode::Force:
            force_ += force / m;
            break;
        case ForceMode::Acceleration:
            force_ += force;
            break;
        case ForceMode::Impulse:
            velocityChange_ += force / m;
            break;
        case ForceMode::VelocityChange:
            velocityChange_ += force;
            break;
    }
}

glm::vec3 Rigidbody::position() const {
    return transform().position();
}
void Rigidbody::setPosition(const glm::vec3& p) {
    transform().setPosition(p);
}
glm::quat Rigidbody::rotation() const {
    return transform().rotation();
}
void Rigidbody::setRotation(const glm::quat& q) {
    transform().setRotation(q);
}

void Rigidbody::integrate(float dt, const glm::vec3& gravity) {
    Transform& t = transform();
    // Pending poses apply to kinematic bodies too, so this precedes the kinematic return.
    if (pendingPosition_) {
        t.setPosition(*pendingPosition_);
        pendingPosition_.reset();
    }
    if (pendingRotation_) {
        t.setRotation(*pendingRotation_);
        pendingRotation_.reset();
    }
    const glm::vec3 acceleration = force_ + (useGravity ? gravity : glm::vec3(0.0f));
    const glm::vec3 kick = velocityChange_;
    // Cleared before any return, so forces left from before a body became kinematic, or broken
    // ones, do not carry into a later step.
    force_ = velocityChange_ = glm::vec3(0.0f);
    if (isKinematic) return;

    glm::vec3 v = velocity + kick + acceleration * dt;
    // Clamping at zero stops strong drag from reversing the motion when drag * dt exceeds 1.
    if (drag > 0.0f) v *= std::max(0.0f, 1.0f - drag * dt);
    if (constraints & RigidbodyConstraints::FreezePositionX) v.x = 0;
    if (constraints & RigidbodyConstraints::FreezePositionY) v.y = 0;
    if (constraints & RigidbodyConstraints::FreezePositionZ) v.z = 0;
    // A velocity the game broke (NaN, infinity) would carry the object off to nowhere.
    if (!finite(v)) return;
    velocity = v;
    if (v != glm::vec3(0.0f)) t.setPosition(t.position() + v * dt);

    glm::vec3 w = angularVelocity;
    if (angularDrag > 0.0f) w *= std::max(0.0f, 1.0f - angularDrag * dt);
    if (constraints & RigidbodyConstraints::FreezeRotationX) w.x = 0;
    if (constraints & RigidbodyConstraints::FreezeRotationY) w.y = 0;
    if (constraints & RigidbodyConstraints::FreezeRotationZ) w.z = 0;
    if (!finite(w)) return;
    angularVelocity = w;
    // The axis must have unit length, hence the division and the zero test. Multiplying on the
    // left turns about world axes, and normalizing stops rounding drift.
    const float speed = glm::length(w);
    if (speed > 0.0f)
        t.setRotation(glm::normalize(glm::angleAxis(speed * dt, w / speed) * t.rotation()));
}

}  // namespace engine
