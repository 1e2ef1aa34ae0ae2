#pragma once
// A body that the physics step moves: velocity, forces, gravity and freeze constraints.
//
// Bodies are not pushed apart when they touch: the physics world only reports contacts
// (see physics.h). A kinematic body is moved by the game alone (its transform, or
// movePosition/moveRotation); a free body also follows its velocity every physics step.
#include <cstdint>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace engine {

class PhysicsWorld;

// How addForce reads its vector.
enum class ForceMode {
    Force,           // newtons: changes velocity by force / mass over the step
    Acceleration,    // units per second squared: ignores the mass
    Impulse,         // newton seconds: changes velocity by force / mass at once
    VelocityChange,  // units per second: added to the velocity at once
};

// Bit flags for Rigidbody::constraints. Positions freeze along world axes, rotations about them.
struct RigidbodyConstraints {
    enum : std::uint32_t {
        None = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

class Rigidbody : public Component {
public:
    TILT_TYPE(Rigidbody)
    Rigidbody() { rigidbody_ = true; }
    ~Rigidbody() override;

    glm::vec3 velocity{0.0f};         // world units per second
    glm::vec3 angularVelocity{0.0f};  // radians per second about world axes
    float mass = 1.0f;                // kilograms; values below 1e-7 count as 1e-7
    float drag = 0.0f;                // per second; 0 keeps the velocity
    float angularDrag = 0.05f;        // per second
    bool isKinematic = false;
    bool useGravity = false;  // pulls by PhysicsWorld::gravity when on
    std::uint32_t constraints = RigidbodyConstraints::None;

    // Free bodies only; kinematic bodies ignore forces. Taken into account at the next step.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

    // The object's world placement (setting it teleports the body).
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& q);
    // Moves the body to the placement at the next physics step (the way kinematic bodies
    // are driven).
    void movePosition(const glm::vec3& p) { pendingPosition_ = p; }
    void moveRotation(const glm::quat& q) { pendingRotation_ = q; }

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class PhysicsWorld;
    // One physics step of `dt` seconds with the world's gravity.
    void integrate(float dt, const glm::vec3& gravity);

    PhysicsWorld* physics_ = nullptr;  // set while registered
    std::size_t index_ = 0;            // place in the physics world's list
    glm::vec3 force_{0.0f};            // accumulated, as acceleration (already divided by mass)
    glm::vec3 velocityChange_{0.0f};   // accumulated impulses, as velocity
    std::optional<glm::vec3> pendingPosition_;
    std::optional<glm::quat> pendingRotation_;
};

}  // namespace engine
