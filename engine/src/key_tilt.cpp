#include "engine/key_tilt.h"

#include <cmath>

#include "engine/input.h"

namespace engine {

float KeyTilt::update(const Input& in, float dt) {
    // The steering actions' names: the keys the player bound to them give these (A/D and
    // Left/Right by default); an arrow taken from the steering gives only the menus' name.
    const bool left = in.getKey("a");
    const bool right = in.getKey("d");
    const float target = left == right ? 0.0f : left ? -1.0f : 1.0f;
    const float step = dt > 0.0f && std::isfinite(dt) ? 1.0f - std::exp(-kEaseRate * dt) : 0.0f;
    tilt_ += (target - tilt_) * step;
    // The last hundredth snaps to rest: the bike should ride straight, not drift for seconds.
    if (target == 0.0f && std::abs(tilt_) < 0.01f) tilt_ = 0.0f;
    return tilt_;
}

}  // namespace engine
