#pragma once
// The timed power-ups of a run (the coin magnet, the score multiplier and the boost) and the
// run's score multiplier. Their durations follow the upgrade levels bought in the shop. Every
// frame the running ones count down, the magnet and multiplier show a life bar, and the
// multiplier label reads the current factor ("2X" while the multiplier runs at level 1).
// The bike starts the magnet and the multiplier and schedules their end; the nitrous meter
// starts the boost.
#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/screen_text.h"

class PowerUpsController : public engine::Behaviour {
public:
    TILT_TYPE(PowerUpsController)
    PowerUpsController();

    enum class Power { Magnet, Multiplier, Boost };
    // Seconds a power-up lasts at an upgrade level (0 to 4; other levels give the last row).
    static float durationFor(Power power, int level);

    // [Scene-set]
    engine::Ref<engine::GameObject> magnetPowerLife;      // holds the magnet's life bar (a slider)
    engine::Ref<engine::ScreenText> MultiplierValueText;  // "1X", "2X", ...
    engine::Ref<engine::GameObject> multiplierLife;       // holds the multiplier's life bar

    // [Run state] Times in seconds.
    float magnetPowerTime = 7;
    int magnetPowerCount = 0;      // "MagnetPurchaseCount"
    float magnetStartingTime = 7;  // time left; the full time while idle
    bool isMagnetPowerStarted = false;

    int multiplierValue = 1;  // "MultiplierValue", at least 1
    int doubleX = 1;          // 2 while the multiplier power-up runs, else 1
    float multiplierTime = 7;
    int multiplierCount = 0;  // "MultiplierPurchaseCount"
    float multiplierStartingTime = 7;
    bool isMultiplierStarted = false;

    float boostPowerTime = 6;
    int boostPowerCount = 0;  // "BoostPurchaseCount"
    float boostStartingTime = 6;
    bool isBoostStarted = false;

    void start() override;
    void update() override;

    // [Operations] The durations again from the level fields; the time left and the bars stay.
    void MagnetPowerLife();
    void MultiplierPowerLife();
    void BoostPowerLife();

private:
    void setLabel(int factor);
};
