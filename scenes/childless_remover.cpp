/*
 * Polls its children on a timer and destroys its own object when none is left alive.
 */
#include "scenes/childless_remover.h"

#include "engine/world.h"

ChildlessRemover::ChildlessRemover() {
    operation("check", &ChildlessRemover::check);
}

void ChildlessRemover::start() {
    invokeRepeating("check", checkPeriod, checkPeriod);
}

void ChildlessRemover::check() {
    // A group without children falls straight through to destruction.
    for (engine::Transform* child : transform().children())
        if (!child->gameObject().destroyRequested()) return;
    world().destroy(&gameObject());
}
