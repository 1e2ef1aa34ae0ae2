#pragma once
// The physics world: moves rigid bodies, finds contacts between colliders and answers ray casts.
// Bullet finds the contacts; nothing of it shows outside engine/src.
//
// Contacts, as Unity-style scene content expects them:
// - A pair of colliders is in contact while their shapes overlap. Bodies are not pushed apart.
// - A pair reports only if at least one side has a rigid body (on the collider's object or a
//   parent): the bike carries one; coins, road segments and other static volumes need none.
//   Colliders moved by the same rigid body, or on the same object, never report each other
//   (those moved by one body are not even tested against each other, nor counted as a contact).
// - If either side is a trigger, both sides get onTriggerEnter when the overlap begins and
//   onTriggerExit when it ends. Otherwise both get onCollisionEnter when it begins, provided at
//   least one side's rigid body is not kinematic (a kinematic body touching a static or another
//   kinematic collider is silent).
// - Once per contact: a pair that stays in contact reports nothing more. Whether and how a pair
//   reports is settled when its overlap begins (a body added later changes the next contact).
// - Messages are collected during the step and delivered after it, in a fixed order (by the
//   colliders' registration order), to every behaviour of the collider's object that is not
//   being destroyed (disabled behaviours too, so that a contact can enable them), and also to
//   the behaviours of the attached rigid body's object when that is a parent.
// - A collider that is disabled, deactivated or removed leaves the world at once: no message
//   reaches or names it afterwards, including the rest of the messages of the current step, and
//   no exit is sent for the contacts it had (Unity sends none either). Enabled again while still
//   overlapping, it enters afresh. A collider whose destruction is only requested (it goes at
//   the end of the frame) keeps its contacts until then, so two vehicles that destroy
//   themselves on touching both hear of it.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/box_collider.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ray.h"
#include "engine/rigidbody.h"
#include "engine/sphere_collider.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;
class World;

// Every layer, for ray casts.
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

struct ContactPoint {
    glm::vec3 point{0.0f};   // world position, halfway between the two surfaces
    glm::vec3 normal{0.0f};  // unit, pointing from the other collider towards this one
    float separation = 0;    // negative: how deep the shapes overlap
};

// What onCollisionEnter receives, seen from the receiving side. Valid during the call only.
struct Collision {
    Collider* collider = nullptr;      // the other side's collider
    Rigidbody* rigidbody = nullptr;    // the other side's rigid body, if any
    GameObject* gameObject = nullptr;  // the other rigid body's object, else the collider's
    Transform* transform = nullptr;    // that object's transform
    glm::vec3 relativeVelocity{0.0f};  // this side's body velocity minus the other's
    std::vector<ContactPoint> contacts;
};

struct RaycastHit {
    Ref<Collider> collider;  // reads as empty once the collider is destroyed
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // unit, the surface normal at the point
    float distance = 0;      // from the ray's origin
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World units per second squared, for bodies with useGravity.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // One fixed step of `dt` seconds: integrate free bodies, place the colliders, find
    // contacts, then deliver the step's enter and exit messages.
    void step(float dt);

    // The nearest collider (triggers included) whose object's layer is in `layerMask`, hit
    // within `maxDistance` of the ray's origin. Colliders are taken where their objects are now.
    // A ray that starts inside a collider does not hit that collider.
    std::optional<RaycastHit> raycast(const Ray& ray,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      std::uint32_t layerMask = kAllLayers);

    int colliderCount() const;
    int rigidbodyCount() const { return static_cast<int>(bodies_.size()); }
    // Pairs of colliders overlapping at the end of the last step (reporting or not; pairs moved
    // by one rigid body are never tested, so never counted).
    int contactCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addRigidbody(Rigidbody& b);
    void removeRigidbody(Rigidbody& b);

    World& world_;
    std::unique_ptr<Impl> impl_;
    std::vector<Rigidbody*> bodies_;  // registered bodies, integrated in this order
};

}  // namespace engine
