/*
 * Each update replaces the needle's whole rotation, so a vertical velocity of 5 gives a z angle of
 * 5.
 */
#include "ride/rigid_speed.h"

#include "engine/rigidbody.h"

void rigidSpeed::update() {
    engine::GameObject* n = needle.get();
    const engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>();
    if (!n || !body) return;
    n->transform().setEulerAngles({0.0f, 0.0f, body->velocity.y});
}
