/*
 * A draw of 9 turns the object by 90 degrees; destroying this removes the behaviour, not the
 * object.
 */
#include "ride/rock_rotate.h"

#include "engine/world.h"

void rockRotate::start() {
    const float yaw = 10.0f * static_cast<float>(world().random().range(0, 36));
    transform().rotate({0.0f, yaw, 0.0f});
    world().destroy(this);
}
