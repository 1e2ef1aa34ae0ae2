/*
 * Rewards a close pass by measuring how far the bike gets between entering and leaving the trigger
 * volume; a long enough pass plays the sounds, adds score and tops up the nitrous count shared
 * with the rest of the ride.
 */
#include "ride/close_call.h"

#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "ride/ride_helpers.h"
#include "ride/nitrous_tank.h"
#include "ride/run_display.h"

namespace {
constexpr float kCloseCallDistance = 10.0f;  // a pass must be longer than this to count
}

void CloseCall::start() {
    engine::Log::line("Close Call script attached to : ", gameObject().name);
}

void CloseCall::onTriggerEnter(engine::Collider& other) {
    if (ride::containsText(other.gameObject().tag, "Player"))
        entrancePoint = other.gameObject().transform().position();
}

void CloseCall::onTriggerExit(engine::Collider& other) {
    engine::GameObject& bike = other.gameObject();
    if (!ride::containsText(bike.tag, "Player")) return;
    // This is the straight line from entry to exit, not the path ridden: entering at z 50 and
    // leaving at z 58 gives 8 and earns nothing.
    const float d = glm::distance(entrancePoint, bike.transform().position());
    engine::Log::line("other ", bike.name, " this ", gameObject().name, " distance ", d);
    if (d <= kCloseCallDistance) return;
    for (engine::AudioSource* s : {passSound.get(), hornSound.get()})
        if (s && s->clip) s->play();
    if (RunDisplay::SetScore) RunDisplay::SetScore(15, true);
    if (NitrousTank::NitrousCount < 100) {
        NitrousTank::NitrousCount += 5;
        if (RunDisplay::UpdateNitrousDisplay) RunDisplay::UpdateNitrousDisplay();
    }
}
