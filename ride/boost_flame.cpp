/*
 * Shows the flame while the boost runs on a live bike, and stretches it by two mixed sine waves.
 */
#include "ride/boost_flame.h"

#include <cmath>

#include "engine/world.h"
#include "ride/player_bike_control.h"

void BoostFlame::start() {
    if (engine::GameObject* f = flame.get()) {
        restScale = f->transform().localScale;
        f->setActive(false);
    }
}

void BoostFlame::lateUpdate() {
    engine::GameObject* f = flame.get();
    const playerBIKEControl* b = bike.get();
    if (!f) return;
    const bool burning = b && b->isBoostApply && b->currentState == playerstates::playerLive;
    if (f->activeSelf() != burning) f->setActive(burning);
    if (!burning) {
        // The next burn starts its waves from zero.
        lit = 0.0f;
        return;
    }
    lit += world().time().deltaTime;
    // Two quick waves out of step, so that the flicker does not look like a pulse.
    const float wave = 0.6f * std::sin(lit * 43.0f) + 0.4f * std::sin(lit * 71.0f + 0.7f);
    // Scaled from the rest size, so changes never pile up; at 0.22 the length stays within 0.78 to
    // 1.22 of it.
    f->transform().localScale =
        restScale * glm::vec3(1.0f - 0.3f * flicker * wave, 1.0f, 1.0f + flicker * wave);
}
