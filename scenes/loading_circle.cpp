/*
 * Adds unscaled frame time and wraps it with fmod, so overshoot carries into the next round.
 */
#include "scenes/loading_circle.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/world.h"

void LoadingCircle::update() {
    elapsed_ = std::fmod(elapsed_ + world().time().unscaledDeltaTime, period);
    if (auto* ring = gameObject().getComponent<engine::Image>())
        ring->setFillAmount(elapsed_ / period);
}
