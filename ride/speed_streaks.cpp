/*
 * Gives each streak a fixed lane around the view at the start, then on each late update turns the
 * bike's speed into one shared opacity and carries the streaks toward the camera. The bike is
 * reached afresh each time through the chase camera's target, so a missing camera, target or bike
 * fades the streaks out just as an ended run does. Lanes pair with streaks by index, so both lists
 * must keep the order they had in start.
 */
#include "ride/speed_streaks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"

namespace {

// A well-mixed hash to 0..1: the same lanes on every run.
float mix01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x) / 4294967295.0f;
}

}  // namespace

void SpeedStreaks::start() {
    places_.clear();
    for (std::size_t i = 0; i < streaks.size(); ++i) {
        // Three separate seeds per streak keep angle, radius and depth unrelated. Each streak uses
        // at most 0.7 of its own slice: with 10 streaks a slice is 36 degrees, so neighbours stay
        // at least 10.8 degrees apart.
        const auto n = static_cast<std::uint32_t>(i);
        // Around the edges of the view, a little more to the sides than above and below.
        const float angle = (static_cast<float>(i) + 0.7f * mix01(n * 3 + 1)) * 6.2831853f /
                            static_cast<float>(streaks.size());
        const float radius = 3.5f + 3.0f * mix01(n * 3 + 2);
        const float z = nearZ + (farZ - nearZ) * mix01(n * 3 + 3);
        places_.push_back({std::cos(angle) * radius * 1.3f, std::sin(angle) * radius, z});
    }
    gameObject().setActive(true);
}

void SpeedStreaks::lateUpdate() {
    const BIKECamera* c = chase.get();
    const engine::GameObject* target = c ? c->targetTrans.get() : nullptr;
    const playerBIKEControl* bike = target ? target->getComponent<playerBIKEControl>() : nullptr;
    const bool live = bike && !GamePlayController::isGameEnded;
    const float speed = live ? bike->carSpeed : 0.0f;
    // With the defaults, speed 9 gives pace 0.5 and a wanted opacity of 0.175, or 0.35 under the
    // boost. Thresholds that are equal or reversed give 0 instead of a division by zero.
    const float pace = fullSpeed > fromSpeed
                           ? std::clamp((speed - fromSpeed) / (fullSpeed - fromSpeed), 0.f, 1.f)
                           : 0.0f;
    const float wanted = opacity * pace * (live && bike->isBoostApply ? 2.0f : 1.0f);
    const float dt = world().time().deltaTime;
    // The exponential step makes the fade independent of the frame rate: about 63% of the gap
    // closes in 0.25 s.
    shown += (wanted - shown) * (1.0f - std::exp(-4.0f * std::max(dt, 0.0f)));
    // The easing alone would only approach zero, so a fade-out is cut here to let the objects be
    // switched off; a fade-in passing through the same small values is kept.
    if (shown < 0.01f) shown = wanted == 0.0f ? 0.0f : shown;
    if (look) look->color.a = shown;

    const bool visible = shown > 0.0f;
    for (std::size_t i = 0; i < streaks.size() && i < places_.size(); ++i) {
        engine::GameObject* s = streaks[i].get();
        if (!s) continue;
        if (s->activeSelf() != visible) s->setActive(visible);
        if (!visible) continue;
        // Past the camera a streak starts again far ahead in its lane.
        glm::vec3& p = places_[i];
        p.z -= (live ? bike->currentSpeed : 0.0f) * passingFactor * dt;
        // Adding the whole span keeps the overshoot: with the defaults, -1.5 becomes 33.5.
        if (p.z < nearZ) p.z += farZ - nearZ;
        s->transform().localPosition = p;
    }
}
