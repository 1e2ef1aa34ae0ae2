/*
 * Turns stored upgrade levels into durations at start, then counts down each power-up whose flag
 * is set. A flag may be set from outside, as the bike does for the magnet and multiplier; update
 * clears it when the time runs out, and the idle branch on the next frame hides the bar and
 * refills the time. Ending a boost also empties the shared NitrousTank, and idle frames hold the
 * bike's isDoubleSpeed at 1.
 */
#include "ride/power_ups_controller.h"

#include <string>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/slider.h"
#include "engine/world.h"
#include "ride/player_bike_control.h"
#include "ride/ride_helpers.h"
#include "ride/nitrous_tank.h"
#include "ride/run_display.h"
#include "common/store_keys.h"

using ride::setShown;

namespace {

// Seconds, in the column order the table rows rely on.
struct Durations {
    float magnet, multiplier, boost;
};
// By upgrade level 0 to 4; the last row is for any other stored level.
constexpr Durations kDurations[] = {
    {7, 7, 6}, {10, 10, 8}, {12, 12, 9}, {18, 18, 10}, {23, 23, 12}, {10, 10, 6},
};
// Both the number of valid levels and the index of the fallback row, so a new level row goes
// before the last one and raises this by one.
constexpr int kLevels = 5;

// Gives null when the holder or its slider is missing, and the two setters below then do nothing.
engine::Slider* barOf(const engine::Ref<engine::GameObject>& holder) {
    engine::GameObject* o = holder.get();
    return o ? o->getComponentInChildren<engine::Slider>(true) : nullptr;
}

void setBarMax(const engine::Ref<engine::GameObject>& holder, float max) {
    if (engine::Slider* bar = barOf(holder)) bar->setMaxValue(max);
}

void setBarValue(const engine::Ref<engine::GameObject>& holder, float value) {
    if (engine::Slider* bar = barOf(holder)) bar->setValue(value);
}

}  // namespace

PowerUpsController::PowerUpsController() {
    operation("MagnetPowerLife", &PowerUpsController::MagnetPowerLife);
    operation("MultiplierPowerLife", &PowerUpsController::MultiplierPowerLife);
    operation("BoostPowerLife", &PowerUpsController::BoostPowerLife);
}

// Level 3 gives the magnet 18 seconds; levels -1 and 7 both land on row 5 and give 10.
float PowerUpsController::durationFor(Power power, int level) {
    const Durations& d = kDurations[level >= 0 && level < kLevels ? level : kLevels];
    switch (power) {
        case Power::Magnet:
            return d.magnet;
        case Power::Multiplier:
            return d.multiplier;
        case Power::Boost:
            return d.boost;
    }
    // Reached only by a value outside the enumerators; without it such a call would leave the
    // function with no return value.
    return d.boost;
}

// For each power-up the level must be read before its duration is worked out, and the duration
// before the time left and the bar's maximum, since each step uses the one before.
void PowerUpsController::start() {
    engine::PlayerPrefs& prefs = world().prefs();

    magnetPowerCount = prefs.getInt(keys::MagnetPurchaseCount);
    MagnetPowerLife();
    magnetStartingTime = magnetPowerTime;
    setBarMax(magnetPowerLife, magnetPowerTime);

    // 0 (never bought, or a fresh store) means the first level, and is written back as such.
    // Below 0 is no level at all (a damaged store): it would turn the score negative.
    multiplierValue = prefs.getInt(keys::MultiplierValue);
    if (multiplierValue < 0)
        engine::Log::line("PowerUpsController: \"MultiplierValue\" ", multiplierValue,
                          " is not a level; using 1");
    // Catches both 0 and the negative values just logged: a stored -3 becomes 1 here and in the
    // store.
    if (multiplierValue < 1) {
        multiplierValue = 1;
        prefs.setInt(keys::MultiplierValue, 1);
    }
    engine::Log::line("Multiplier value is ...........", prefs.getInt(keys::MultiplierValue));
    setLabel(multiplierValue);

    multiplierCount = prefs.getInt(keys::MultiplierPurchaseCount);
    MultiplierPowerLife();
    multiplierStartingTime = multiplierTime;
    setBarMax(multiplierLife, multiplierTime);

    boostPowerCount = prefs.getInt(keys::BoostPurchaseCount);
    BoostPowerLife();
    boostStartingTime = boostPowerTime;
}

void PowerUpsController::update() {
    const float dt = world().time().deltaTime;

    if (isMagnetPowerStarted) {
        setShown(magnetPowerLife, true);
        magnetStartingTime -= dt;
        setBarValue(magnetPowerLife, magnetStartingTime);
        // Clearing the flag here leaves the bar visible at its end for this frame; the else branch
        // hides it on the next.
        if (magnetStartingTime <= 0) {
            magnetStartingTime = 0;
            isMagnetPowerStarted = false;
        }
    } else {
        setShown(magnetPowerLife, false);
        // Refilled every idle frame, so a pickup starts from the full time and a changed
        // magnetPowerTime is taken up without further work.
        magnetStartingTime = magnetPowerTime;
    }

    if (isMultiplierStarted) {
        doubleX = 2;
        setShown(multiplierLife, true);
        multiplierStartingTime -= dt;
        setBarValue(multiplierLife, multiplierStartingTime);
        // The label shows the doubled factor while multiplierValue itself stays unchanged: a value
        // of 3 reads "6X", then "3X" again.
        setLabel(2 * multiplierValue);
        if (multiplierStartingTime <= 0) {
            multiplierStartingTime = 0;
            isMultiplierStarted = false;
        }
    } else {
        doubleX = 1;
        setShown(multiplierLife, false);
        multiplierStartingTime = multiplierTime;
        setLabel(multiplierValue);
    }

    if (isBoostStarted) {
        if (RunDisplay::setBoostOn) RunDisplay::setBoostOn(true);
        boostStartingTime -= dt;
        if (boostStartingTime <= 0) {
            // The tank is emptied only when the time runs out; clearing isBoostStarted from
            // elsewhere skips this.
            NitrousTank::NitrousCount = 0;
            boostStartingTime = 0;
            isBoostStarted = false;
        }
    } else {
        boostStartingTime = boostPowerTime;
        if (RunDisplay::setBoostOn) RunDisplay::setBoostOn(false);
        // Written every idle frame, so another value lasts only while isBoostStarted is set.
        playerBIKEControl::isDoubleSpeed = 1.0f;
    }
}

// A magnet already running keeps its remaining time; an idle one picks up the new duration in the
// next update.
void PowerUpsController::MagnetPowerLife() {
    magnetPowerTime = durationFor(Power::Magnet, magnetPowerCount);
}

void PowerUpsController::MultiplierPowerLife() {
    multiplierTime = durationFor(Power::Multiplier, multiplierCount);
}

void PowerUpsController::BoostPowerLife() {
    boostPowerTime = durationFor(Power::Boost, boostPowerCount);
}

void PowerUpsController::setLabel(int factor) {
    if (engine::ScreenText* label = MultiplierValueText.get())
        label->text = std::to_string(factor) + "X";
}
