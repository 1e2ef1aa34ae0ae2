/*
 * Moves a traffic vehicle and turns its wheels by a scaled time step each frame, then handles its
 * hum, which follows the time scale and the ride's ended flag. Removal comes separately from two
 * engine callbacks, one for touching other traffic and one for leaving the view.
 */
#include "ride/traffic_car.h"

#include <algorithm>

#include "engine/physics.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "ride/ride_helpers.h"

trafficCar::trafficCar() {
    operation("StopCar", &trafficCar::StopCar);
}

void trafficCar::start() {
    // Moved by its own steps only, yet it still takes part in contacts.
    engine::Rigidbody* body = gameObject().getComponent<engine::Rigidbody>();
    if (!body) body = gameObject().addComponent<engine::Rigidbody>();
    body->constraints = engine::RigidbodyConstraints::FreezeAll;
}

void trafficCar::update() {
    const float dt = world().time().deltaTime;
    transform().translate(transform().rotation() * glm::vec3(0.0f, 0.0f, speed * dt));
    for (const auto& wheel : wheelObjs)
        if (engine::GameObject* w = wheel.get())
            w->transform().rotate({2.0f * wheelTurnSpeed * dt, 0.0f, 0.0f});
    engine::AudioSource* hum = engineSound.get();
    if (!hum) return;
    // A paused ride stands still, its traffic with it: the engines wait too.
    const bool paused = world().time().timeScale == 0.0f;
    // Acting only on a change keeps pause and unPause from being called every frame.
    if (paused != humPaused_) {
        humPaused_ = paused;
        if (paused)
            hum->pause();
        else
            hum->unPause();
    }
    if (GamePlayController::isGameEnded && hum->volume > 0.0f) {
        // Unscaled time lets the fade go on even when the time scale is zero. With 1.5 s set, a
        // 0.03 s frame takes 0.02 off the volume; a duration of zero or less silences the hum in
        // one step.
        const float fade =
            engineFadeSeconds > 0 ? world().time().unscaledDeltaTime / engineFadeSeconds : 1.0f;
        hum->volume = std::max(0.0f, hum->volume - fade);
    }
}

void trafficCar::onCollisionEnter(const engine::Collision& collision) {
    const engine::Collider* other = collision.collider;
    if (other && ride::containsText(other->gameObject().tag, "traffic"))
        world().destroy(&gameObject());
}

void trafficCar::onBecameInvisible() {
    // A car that leaves the view while still ahead of the bike is kept, since the bike may yet
    // catch up with it.
    if (playerBIKEControl::thisPosition.z > transform().position().z)
        world().destroy(&gameObject(), 0.5f);
}

// Stops the motion and the wheels only; the hum plays on.
void trafficCar::StopCar() {
    speed = 0;
    wheelTurnSpeed = 0;
}
