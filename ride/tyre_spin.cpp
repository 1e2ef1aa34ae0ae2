/*
 * With x = 1 and speed 50, the object turns 50 degrees each second, whatever the frame rate.
 */
#include "ride/tyre_spin.h"

#include "engine/world.h"

void TyreSpin::lateUpdate() {
    transform().rotate(glm::vec3(x, y, z) * speed * world().time().deltaTime);
}
