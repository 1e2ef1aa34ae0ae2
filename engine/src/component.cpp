/*
 * Reaches the transform and world through the owning object, which GameObject::attach must have
 * set first.
 */
#include "engine/component.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyRequested() && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the call, so the world already finds the new state.
    enabled_ = on;
    gameObject_->world().componentEnabledChanged(*this);
}

}  // namespace engine
