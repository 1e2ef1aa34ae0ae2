#pragma once
// The nitrous meter: a tank of 0 to 100 units, full at the start of every run, drained by a
// boost and refilled by close calls and nitrous pickups. It shows the tank as a filled image and
// a three-digit number, lets the boost button be pressed only when the tank is full, and keeps
// telling the bike whether the boost is applied.
#include <string>

#include "engine/behaviour.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/object.h"
#include "engine/text_mesh.h"
#include "ride/nitrous_tank.h"

class GamePlayController;

class NitrousIndicator : public engine::Behaviour {
public:
    TILT_TYPE(NitrousIndicator)
    NitrousIndicator();

    static inline engine::Ref<NitrousIndicator> Static;  // the current meter
    // Units in the tank, 0 to 100: the ride's NitrousTank, which the ride fills.
    static inline float& NitrousCount = NitrousTank::NitrousCount;
    // Both back to a new process's (an empty tank; the meter fills it when enabled).
    static void resetRunState();

    // [Scene-set]
    engine::Ref<engine::Image> nitroBG;       // filled to NitrousCount / 100
    engine::Ref<engine::Button> NitroBtn;     // the boost button
    engine::Ref<engine::TextMesh> countDown;  // the tank as a number
    engine::Ref<engine::GameObject>
        disableBtn;                          // the cover over the button while the tank is empty
    engine::Ref<engine::GameObject> scaler;  // turned by timerDone
    engine::Ref<GamePlayController> gpController;

    // [Run state]
    bool isBoostOn = false;    // a boost is being applied
    bool isNitrousOn = false;  // the HUD's nitrous control is held
    int noc = 0;               // 100 while the boost's drain is armed, else 0

    void onEnable() override;
    void update() override;

    // [Operations]
    // Redraws the meter after the tank changed, and stops a boost whose tank ran dry.
    void UpdateNitrousDisplay();
    // Starts a boost; bound to the boost button.
    void SetBoostOn();
    // One drain step of a running boost; repeated once a second.
    void DecrementBoost();
    void ChangeTextValue(float countNumber);
    void timerDone();
    void destroyTimer();
    void setNitrosOn();
    void setNitrosOFF();

    // The tank as the meter shows it: the nearest whole number, at least three digits
    // ("007", "100", "1000").
    static std::string paddedCount(float count);
};
