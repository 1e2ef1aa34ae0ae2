#include "ride/coin_control.h"

#include "engine/audio_source.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "ride/bus_sound_controller.h"

using engine::Log;

namespace {

// The flight's step, units per frame: the coin closes in at a fixed pace per rendered frame.
constexpr float kFlightStep = 2.0f;

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep) {
    const glm::vec3 d = to - from;
    const float distance = glm::length(d);
    if (distance <= maxStep || distance == 0.0f) return to;
    return from + d / distance * maxStep;
}

void playCoinSound() {
    if (BusSoundController* bank = GamePlayController::SoundHandler.get())
        if (engine::AudioSource* source = bank->CoinsCollect.get())
            source->playOneShot(bank->CoinsCollecClip);
}

}  // namespace

void coinControl::resetRunState() {
    isONMagetPower = false;
}

coinControl::coinControl() {
    operation("onMagenetPower", &coinControl::onMagenetPower);
    operation("offMagenetPower", &coinControl::offMagenetPower);
    operation("resetSize", &coinControl::resetSize);
    operation("onGameEnd", &coinControl::onGameEnd);
}

void coinControl::onEnable() {
    Log::line("subscribing to delegates: ");
    thisTrans = &transform();
    box = gameObject().getComponent<engine::BoxCollider>();
    // The size is the coin's own only the first time: a coin enabled again after it missed the
    // magnet's end (it was disabled then) would otherwise keep the magnet's size for good.
    if (hasBox() && !sizeTaken_) {
        originalScale = box->size;
        sizeTaken_ = true;
    }
    onMagnet_ = playerBIKEControl::switchOnMagnetPower.subscribe([this] { onMagenetPower(); });
    offMagnet_ = playerBIKEControl::switchOFFMagnetPower.subscribe([this] { offMagenetPower(); });
    gameEnded_ = playerBIKEControl::gameEnded.subscribe([this] { onGameEnd(); });
    if (isONMagetPower)
        onMagenetPower();
    else
        resetSize();
}

void coinControl::onDisable() {
    Log::line("Unsubscribing to delegates: ");
    onMagnet_.reset();
    offMagnet_.reset();
    gameEnded_.reset();
}

// A coin flies straight at the bike's recorded position and never overshoots it, so from
// ahead it lands exactly on it (equal z) rather than behind it; riding on, the bike keeps the
// coin landing on it frame after frame. A coin that landed on the bike therefore arrives in the
// next frame, unless it has come to lie behind the bike's position by then anyway.
void coinControl::update() {
    if (!moveToPlayer || !thisTrans) return;
    const glm::vec3 target = playerBIKEControl::thisPosition;
    const float step = kFlightStep * playerBIKEControl::isDoubleSpeed;
    const glm::vec3 from = thisTrans->position();
    const bool landedBefore = landed_;
    // Taken from the step, not from the position read back through the coin's parents, which
    // may round a hair either way.
    landed_ = glm::length(target - from) <= step;
    thisTrans->setPosition(moveTowards(from, target, step));
    if (thisTrans->position().z < target.z || landedBefore) {
        moveToPlayer = false;
        playCoinSound();
        world().destroy(&gameObject());
    }
}

void coinControl::onMagenetPower() {
    Log::line("inside magenet power event:");
    isONMagetPower = true;
    if (hasBox()) box->size = glm::vec3(kMagnetSize);
}

void coinControl::offMagenetPower() {
    isONMagetPower = false;
    resetSize();
}

void coinControl::resetSize() {
    if (hasBox()) box->size = originalScale;
}

void coinControl::onGameEnd() {
    world().destroy(&gameObject());
}
