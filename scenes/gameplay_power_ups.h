#pragma once
// The gameplay scene's power-up content: the power-up timers with the magnet and multiplier life
// bars and the multiplier label, and the nitrous meter with its fill, number, boost button and
// cover, and the boost key.
#include "engine/game_object.h"
#include "engine/world.h"

class GamePlayController;
class NitrousIndicator;
class PowerUpsController;

namespace scenes {

struct PowerUpMeters {
    engine::GameObject* bars = nullptr;          // the life bars and the label, on the HUD
    engine::GameObject* nitrousMeter = nullptr;  // the meter's screen elements, on the HUD
    NitrousIndicator* meter = nullptr;           // on an object of its own (see the .cpp)
};

// The timers on an object of their own; the ride controller takes them as powerUpsHandler.
PowerUpsController* buildPowerUps(engine::World& w);

// Lays out the bars, label and meter on `hud` (screen elements) with the meter's number as a 3D
// text in front of `camera`, and links them to the timers and the controller.
PowerUpMeters buildPowerUpMeters(engine::World& w, engine::GameObject& hud,
                                 engine::GameObject& camera, GamePlayController& controller,
                                 PowerUpsController& powerUps);

}  // namespace scenes
