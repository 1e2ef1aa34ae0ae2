/*
 * Drives the bike's audio sources from its speed, brake and boost. Pitch and volume are set on
 * every running frame, while flags remember what has been started so that play and stop are called
 * only on a change. In update the order matters: the end of the run comes first and latches, then
 * the pause, and only then the sounds that need a bike.
 */
#include "run_ui/bike_engine_sound.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"

void BikeEngineSound::start() {
    if (engine::AudioSource* h = hum.get()) {
        h->loop = true;
        h->pitch = idlePitch;
    }
}

// Searches again on each call until a bike exists, then keeps it; callers must cope with null
// until then.
playerBIKEControl* BikeEngineSound::bike() {
    // The ride controller spawns the bike when the ride starts, after this behaviour wakes.
    if (!bike_) bike_ = world().findObjectOfType<playerBIKEControl>();
    return bike_.get();
}

// Raising the share to the power 1.5 makes the wind build slowly at first: with the defaults,
// speed 47.5 is a share of 0.5 and gives about 0.16, not 0.225.
float BikeEngineSound::windAt(float speed) const {
    if (!std::isfinite(speed) || topSpeed <= windSpeed) return 0.0f;
    const float share =
        std::clamp((std::abs(speed) - windSpeed) / (topSpeed - windSpeed), 0.0f, 1.0f);
    return windVolume * share * std::sqrt(share);
}

// Linear and blind to direction: with the defaults, 40 or -40 gives 1.35. A speed that is not
// finite falls back to the idle pitch.
float BikeEngineSound::pitchAt(float speed) const {
    if (!std::isfinite(speed) || topSpeed <= 0.0f) return idlePitch;
    const float share = std::clamp(std::abs(speed) / topSpeed, 0.0f, 1.0f);
    return idlePitch + (topPitch - idlePitch) * share;
}

// The whoosh is left out, so one already under way is not cut off.
void BikeEngineSound::stopAll() {
    for (engine::AudioSource* s : {hum.get(), brake.get(), wind.get(), boostRoar.get()})
        if (s) s->stop();
}

void BikeEngineSound::update() {
    if (ended_) return;
    playerBIKEControl* b = bike();
    if (GamePlayController::isGameEnded || (b && b->currentState == playerstates::Playerdead)) {
        ended_ = true;
        stopAll();
        return;
    }
    // Sounds run in unscaled time; a paused ride should not go on humming.
    const bool paused = world().time().timeScale == 0.0f;
    if (paused != paused_) {
        paused_ = paused;
        for (engine::AudioSource* s :
             {hum.get(), brake.get(), wind.get(), boostWhoosh.get(), boostRoar.get()}) {
            if (!s) continue;
            if (paused)
                s->pause();
            else
                s->unPause();
        }
    }
    if (paused || !b) return;

    if (engine::AudioSource* h = hum.get()) {
        h->pitch = pitchAt(b->currentSpeed);
        // The engine starts with the bike.
        if (!humming_ && h->clip) {
            humming_ = true;
            h->play();
        }
    }
    if (engine::AudioSource* w = wind.get()) {
        const float share =
            topSpeed > 0.0f ? std::clamp(std::abs(b->currentSpeed) / topSpeed, 0.0f, 1.0f) : 0.0f;
        w->volume = windAt(b->currentSpeed);
        w->pitch = 0.7f + 0.6f * share;
        if (!windOn_ && w->clip && humming_) {
            windOn_ = true;
            w->play();
        }
    }
    // A boost that changes during a pause is noticed on the first running frame, because boosting_
    // is not updated while paused.
    if (b->isBoostApply != boosting_) {
        boosting_ = b->isBoostApply;
        if (boosting_) {
            if (engine::AudioSource* s = boostWhoosh.get(); s && s->clip) s->play();
            if (engine::AudioSource* s = boostRoar.get(); s && s->clip) s->play();
        } else if (engine::AudioSource* s = boostRoar.get()) {
            s->stop();
        }
    }
    // With the default pitches this runs from 0.94 standing still to 1.2 at top speed.
    if (engine::AudioSource* r = boostRoar.get())
        r->pitch = 0.8f + 0.4f * pitchAt(b->currentSpeed) / topPitch;

    // The speed keeps its sign here, so rolling backwards makes no squeal, and slowing to
    // squealSpeed ends it even with the brake still held.
    const bool squeal = b->isBreakApply && b->currentSpeed > squealSpeed;
    if (squeal != braking_) {
        braking_ = squeal;
        if (engine::AudioSource* s = brake.get()) {
            if (squeal && s->clip)
                s->play();
            else if (!squeal)
                s->stop();
        }
    }
}
