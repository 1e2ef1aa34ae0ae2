/*
 * Stores the first child's world rotation at start; each late update turns the parent first and
 * then writes that rotation back, because the turn carries the child along.
 */
#include "ride/spin.h"

#include "engine/world.h"

void Spin::start() {
    if (transform().childCount() > 0) ChildRot = transform().child(0)->rotation();
}

void Spin::lateUpdate() {
    const float dt = world().time().deltaTime;
    transform().rotate(glm::vec3(x, y, z) * speed * dt);
    if (transform().childCount() > 0) transform().child(0)->setRotation(ChildRot);
}
