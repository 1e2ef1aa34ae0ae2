/*
 * Widens the view with speed and boost, shakes it on a near miss or when a boost begins, and
 * shifts the first-person view once the run has ended. The frame step reads the mode from the
 * BIKECamera on the same object and adds the shake to the position that camera has already set, so
 * it has to run after it.
 */
#include "ride/camera_feel.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/game_object.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "common/game_settings.h"

namespace {
constexpr int kFirstPersonMode = 1;
}

// Divides the tangent of the half angle by the aspect: 90 degrees wide at aspect 2 gives twice
// atan(0.5), about 53 degrees high. The clamp keeps the tangent finite, and an unusable aspect
// counts as square.
float CameraFeel::verticalFieldOfView(float horizontal, float aspect) {
    const float h = glm::radians(std::clamp(horizontal, 1.0f, 170.0f));
    const float a = aspect > 1e-3f && std::isfinite(aspect) ? aspect : 1.0f;
    return glm::degrees(2.0f * std::atan(std::tan(h * 0.5f) / a));
}

void CameraFeel::start() {
    Static = this;
}

void CameraFeel::nearMiss() {
    shake();
}

void CameraFeel::shake() {
    if (!settings::on(world().prefs(), settings::kCameraShake)) return;
    // Set rather than added to, so a second shake restarts the first instead of lengthening it.
    shakeLeft = shakeSeconds;
}

engine::Camera* CameraFeel::viewOfMode(BIKECamera& chase, playerBIKEControl* bike) const {
    if (chase.camIndex != kFirstPersonMode) return gameObject().getComponent<engine::Camera>();
    if (!bike || bike->transform().childCount() == 0) return nullptr;
    return bike->transform().child(0)->gameObject().getComponent<engine::Camera>();
}

void CameraFeel::lateUpdate() {
    auto* chase = gameObject().getComponent<BIKECamera>();
    if (!chase) return;
    engine::GameObject* target = chase->targetTrans.get();
    playerBIKEControl* bike = target ? target->getComponent<playerBIKEControl>() : nullptr;
    const float dt = world().time().deltaTime;

    // [Width] The speed's share and the boost's, eased so that a change of speed swells the view.
    const bool boosting = bike && bike->isBoostApply && !GamePlayController::isGameEnded;
    if (boosting && !wasBoosting) shake();
    wasBoosting = boosting;
    const float speed =
        bike && topSpeed > 0.0f ? std::clamp(bike->carSpeed / topSpeed, 0.0f, 1.0f) : 0.0f;
    const float wanted = speedWidening * speed + (boosting ? boostWidening : 0.0f);
    // The exponential keeps the easing independent of frame rate: two half steps close the same
    // share of the gap as one whole step.
    widening += (wanted - widening) * (1.0f - std::exp(-wideningRate * std::max(dt, 0.0f)));
    const auto mode = static_cast<std::size_t>(chase->camIndex);
    engine::Camera* view = viewOfMode(*chase, bike);
    if (view && mode < horizontalFieldOfViews.size())
        view->fieldOfView =
            verticalFieldOfView(horizontalFieldOfViews[mode] + widening, view->aspect());

    // [Shake] A few quick swings that die away; the chase camera has just been placed, the
    // first-person view is put back where it rests.
    glm::vec3 offset{0.0f};
    if (shakeLeft > 0.0f && dt > 0.0f) {
        shakeLeft = std::max(0.0f, shakeLeft - dt);
        const float t = shakeSeconds - shakeLeft;
        const float fade = shakeSeconds > 0.0f ? shakeLeft / shakeSeconds : 0.0f;
        offset = shakeAmplitude * fade *
                 glm::vec3(std::sin(t * 83.0f), std::sin(t * 61.0f + 1.3f), 0.0f);
    }
    engine::GameObject* eyes = bike && bike->transform().childCount() > 0
                                   ? &bike->transform().child(0)->gameObject()
                                   : nullptr;
    // The rest position is read once per view object, before an offset is written to it; reading
    // it every frame would add the shakes up.
    if (eyes && eyes != eyes_.get()) {
        eyes_ = eyes;
        eyesRest_ = eyes->transform().localPosition;
    }
    if (GamePlayController::isGameEnded && endPullSeconds > 0.0f)
        endPull = std::min(1.0f, endPull + std::max(dt, 0.0f) / endPullSeconds);
    // Eases in and out: a quarter of the way gives about 0.16, half gives 0.5.
    const float pulled = endPull * endPull * (3.0f - 2.0f * endPull);
    if (eyes) eyes->transform().localPosition = eyesRest_ + offset + endPullBack * pulled;
    // During the run BIKECamera sets the position outright, which clears the last offset. After
    // the end it only translates, so an offset added then would stay.
    if (!GamePlayController::isGameEnded && target && chase->camIndex != kFirstPersonMode)
        transform().setPosition(transform().position() + offset);
}
