/*
 * Destroys the whole owning object, not just this component, when visibility ends.
 */
#include "ride/destroyer.h"

#include "engine/world.h"

void Destroyer::onBecameInvisible() {
    world().destroy(&gameObject());
}
