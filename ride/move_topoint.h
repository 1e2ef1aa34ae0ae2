#pragma once
// A tap-to-throw projectile: a release of the pointer over something sends it from its start
// marker towards the point hit; what it strikes is pushed and gets a hit effect. When it leaves
// view a fresh copy takes its place at its start.
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/prefab.h"

class moveTopoint : public engine::Behaviour {
public:
    TILT_TYPE(moveTopoint)

    // [Scene-set]
    engine::Ref<engine::GameObject> startMarker;
    engine::Ref<engine::GameObject> endMarker;  // only sets the journey length
    float speed = 1;                            // units per second along the journey
    engine::Prefab effect;                      // the hit effect
    // The projectile's own template: what the replacement copy is made from.
    engine::Prefab selfTemplate;

    // [Run state]
    bool canUpdate = false;
    double startTime = 0;
    float journeyLength = 0;
    glm::vec3 startPosition{0.0f};
    glm::vec3 hitPos{0.0f};
    int i = 0;  // copy counter

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onBecameInvisible() override;
};
