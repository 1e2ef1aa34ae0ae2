/*
 * Keeps the nitrous tank, its display and the bike's boost flag in step. SetBoostOn raises
 * isBoostOn, arms noc and starts a one-second tick; on each tick DecrementBoost takes a share of
 * the tank and calls UpdateNitrousDisplay, which redraws and ends the boost when the tank is dry.
 * update passes isBoostOn on to the bike. The ride reaches the meter through the RunDisplay hooks,
 * which onEnable sets.
 */
#include "run_ui/nitrous_indicator.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "ride/ride_helpers.h"
#include "ride/run_display.h"
#include "ride/power_ups_controller.h"

using engine::Log;
using ride::setShown;

namespace {
constexpr float kFull = 100.0f;
constexpr float kDry = 1.0f;  // at or below this the tank cannot drive a boost

// Halves round away from zero, so 99.6 is displayed as 100 although the button still waits for a
// full kFull.
long roundedCount(float count) {
    return std::lround(count);
}
}  // namespace

void NitrousIndicator::resetRunState() {
    // With no current meter the RunDisplay hooks do nothing until the next onEnable.
    Static = nullptr;
    NitrousCount = 0;
}

NitrousIndicator::NitrousIndicator() {
    operation("UpdateNitrousDisplay", &NitrousIndicator::UpdateNitrousDisplay);
    operation("SetBoostOn", &NitrousIndicator::SetBoostOn);
    operation("DecrementBoost", &NitrousIndicator::DecrementBoost);
    operation("ChangeTextValue", &NitrousIndicator::ChangeTextValue);
    operation("timerDone", &NitrousIndicator::timerDone);
    operation("destroyTimer", &NitrousIndicator::destroyTimer);
    operation("setNitrosOn", &NitrousIndicator::setNitrosOn);
    operation("setNitrosOFF", &NitrousIndicator::setNitrosOFF);
}

std::string NitrousIndicator::paddedCount(float count) {
    const long n = roundedCount(count);
    // The sign is taken off before padding and put back after it, so -7 becomes "-007" and not
    // "0-7".
    std::string digits = std::to_string(n < 0 ? -n : n);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return n < 0 ? "-" + digits : digits;
}

void NitrousIndicator::onEnable() {
    NitrousCount = kFull;
    Static = this;
    // The ride's changes to the tank redraw the current meter; its boosts show on it.
    RunDisplay::UpdateNitrousDisplay = [] {
        if (NitrousIndicator* meter = Static.get()) meter->UpdateNitrousDisplay();
    };
    RunDisplay::setBoostOn = [](bool on) {
        if (NitrousIndicator* meter = Static.get()) meter->isBoostOn = on;
    };
    UpdateNitrousDisplay();
}

void NitrousIndicator::update() {
    // Between empty and full neither branch runs, so the button and its cover keep their last
    // state: a tank refilled to 60 changes nothing until it reaches 100.
    if (NitrousCount >= kFull) {
        setShown(disableBtn, false);
        if (engine::Button* b = NitroBtn.get()) b->interactable = true;
    } else if (NitrousCount <= 0) {
        setShown(disableBtn, true);
    }

    playerBIKEControl* bike = nullptr;
    if (GamePlayController* c = gpController.get())
        if (engine::GameObject* o = c->playerObj.get()) bike = o->getComponent<playerBIKEControl>();
    if (isBoostOn) {
        if (bike) bike->isBoostApply = true;
        // Armed before the redraw, because the redraw sets noc back to 0 when the tank is dry.
        noc = 100;
        UpdateNitrousDisplay();
    } else if (bike) {
        bike->isBoostApply = false;
    }
}

void NitrousIndicator::UpdateNitrousDisplay() {
    if (engine::Image* fill = nitroBG.get()) fill->setFillAmount(NitrousCount / kFull);
    // The drain takes a share of what is left and may never reach 0, so the boost ends at kDry
    // instead. Clearing noc here also stops DecrementBoost from draining further.
    if (NitrousCount <= kDry) {
        isBoostOn = false;
        isNitrousOn = false;
        playerBIKEControl::isDoubleSpeed = 1.0f;
        noc = 0;
    }
    if (engine::TextMesh* text = countDown.get()) text->text = paddedCount(NitrousCount);
}

void NitrousIndicator::SetBoostOn() {
    Log::line("Is booost on check........");
    isBoostOn = true;
    if (engine::Button* b = NitroBtn.get()) b->interactable = false;
    if (GamePlayController* c = gpController.get())
        if (PowerUpsController* p = c->powerUpsHandler.get()) p->isBoostStarted = true;
    noc = 100;
    invokeRepeating("DecrementBoost", 0, 1);
}

void NitrousIndicator::DecrementBoost() {
    Log::line("Decrement boost....");
    if (noc != 100) return;
    Log::line("Decreasing boost amount..........");
    const PowerUpsController* p = nullptr;
    if (GamePlayController* c = gpController.get()) p = c->powerUpsHandler.get();
    // Without the power-ups (a scene that left them out) there is no boost length to drain by.
    if (!p || p->boostPowerTime <= 0) {
        Log::line("NitrousIndicator: no boost time to drain the tank by");
        return;
    }
    // With a boostPowerTime of 10 each tick takes a fifth: 100, 80, 64, 51.2, and the 21st tick
    // brings the tank below kDry. A time under 2 would go below zero, which the clamp turns into
    // 0.
    NitrousCount = std::clamp(NitrousCount - 2.0f * NitrousCount / p->boostPowerTime, 0.0f, kFull);
    UpdateNitrousDisplay();
}

// Writes the number without padding (7 gives "7"), and the next UpdateNitrousDisplay replaces it.
void NitrousIndicator::ChangeTextValue(float countNumber) {
    if (engine::TextMesh* text = countDown.get())
        text->text = std::to_string(roundedCount(countNumber));
}

void NitrousIndicator::timerDone() {
    engine::TweenSystem& tweens = world().tweens();
    if (engine::GameObject* s = scaler.get())
        tweens.rotateTo(s, {0.0f, 0.0f, 180.0f}, {.time = 0.3f});
    tweens.moveTo(gameObject(), {-20.0f, 0.0f, 0.0f},
                  {.time = 1.0f, .delay = 0.0f, .ease = engine::Ease::InOutBack});
}

void NitrousIndicator::destroyTimer() {
    // Removes the whole object, with everything else attached to it, not just this component.
    world().destroy(&gameObject());
}

void NitrousIndicator::setNitrosOn() {}

void NitrousIndicator::setNitrosOFF() {}
