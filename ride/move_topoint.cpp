/*
 * Moves a projectile along a straight line to the point a tap hits, and replaces it once it is out
 * of view. A pointer release casts a ray and stores the hit point, update() then places the object
 * between the start marker and that point, and a collision ends the movement. canUpdate links the
 * three: the release sets it, the collision clears it.
 */
#include "ride/move_topoint.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/world.h"

namespace {
constexpr float kThrowReach = 100.0f;  // how far a tap can aim
constexpr float kPush = 900.0f;
constexpr float kEffectLife = 0.3f;
}  // namespace

void moveTopoint::start() {
    canUpdate = false;
    startTime = world().time().time;
    // Stays 0 when either marker is missing, and update() then puts the projectile straight onto
    // the hit point.
    journeyLength = startMarker && endMarker ? glm::distance(startMarker->transform().position(),
                                                             endMarker->transform().position())
                                             : 0.0f;
    startPosition = transform().position();
}

void moveTopoint::update() {
    engine::World& w = world();
    if (w.input().pointerUp()) {
        if (engine::Camera* camera = engine::Camera::main()) {
            const engine::Ray ray = camera->screenPointToRay(w.input().pointerPosition());
            // A tap that hits nothing within reach leaves the previous target and canUpdate
            // untouched.
            if (auto hit = w.physics().raycast(ray, kThrowReach)) {
                hitPos = hit->point;
                canUpdate = true;
            }
        }
    }
    if (!canUpdate || !startMarker) return;
    // A journey of no length is already over.
    float f = journeyLength > 0
                  ? static_cast<float>((w.time().time - startTime) * speed / journeyLength)
                  : 1.0f;
    // With speed 1 and a journey of 10 units, 4 seconds give 0.4 of the way; from 10 seconds on
    // the clamp holds the projectile at the target.
    f = std::clamp(f, 0.0f, 1.0f);
    const glm::vec3 from = startMarker->transform().position();
    transform().setPosition(from + (hitPos - from) * f);
}

void moveTopoint::onCollisionEnter(const engine::Collision& collision) {
    engine::World& w = world();
    if (canUpdate && i == 0 && collision.gameObject) {
        engine::Log::line("Collision name ", collision.gameObject->name);
        if (collision.rigidbody) collision.rigidbody->addForce(transform().forward() * kPush);
        // front() needs at least one contact, hence the test for an empty list.
        if (effect && !collision.contacts.empty()) {
            engine::GameObject* spark = w.instantiate(effect, collision.contacts.front().point,
                                                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            w.destroy(spark, kEffectLife);
        }
    }
    canUpdate = false;
}

void moveTopoint::onBecameInvisible() {
    engine::World& w = world();
    engine::Log::line(" destroyed BALLLLLLL  ");
    if (selfTemplate) {
        // The copy takes over this one's settings, the copy counter included.
        engine::World::BuildScope build(w);
        engine::GameObject* copy =
            w.instantiate(selfTemplate, startPosition, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (moveTopoint* next = copy ? copy->getComponent<moveTopoint>() : nullptr) {
            next->startMarker = startMarker;
            next->endMarker = endMarker;
            next->speed = speed;
            next->effect = effect;
            // Handing the template on lets the copy replace itself in its turn.
            next->selfTemplate = selfTemplate;
            next->i = i;
        }
    }
    engine::Log::line("Created for time ", i);
    ++i;
    w.destroy(&gameObject());
}
