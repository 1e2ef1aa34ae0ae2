#pragma once
// The gameplay scene's sound content: the ride's sound bank on the "Canvas" object, the effects
// player with its two channels and coin tick, and the button click; and the mute toggle that a
// settings panel carries.
#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/world.h"

class BikeEngineSound;
class BusSoundController;
class ButtonSoundController;
class SettingController;
class SoundController;

namespace scenes {

// The clips by the names the audio device knows them by.
namespace clips {
inline constexpr const char* kCoinCollect = "coinCollect";
inline constexpr const char* kCoinTick = "coinTick";
inline constexpr const char* kCrash = "crashHit";
inline constexpr const char* kCloseCall = "closeCallWhoosh";
inline constexpr const char* kPickup = "pickup";
inline constexpr const char* kClick = "buttonClick";
inline constexpr const char* kBoost = "boost";
inline constexpr const char* kSiren = "siren";
inline constexpr const char* kEngineHum = "engineHum";
inline constexpr const char* kBrakeSqueal = "brakeSqueal";
inline constexpr const char* kTrafficHum = "trafficHum";
inline constexpr const char* kHorn = "horn";
inline constexpr const char* kWind = "wind";
inline constexpr const char* kExhaustRoar = "exhaustRoar";
inline constexpr const char* kNearMiss = "nearMiss";
inline constexpr const char* kTallyTick = "tallyTick";
inline constexpr const char* kScoreBlip = "scoreBlip";
}  // namespace clips

struct RideSounds {
    BusSoundController* bank = nullptr;
    SoundController* effects = nullptr;
    ButtonSoundController* buttons = nullptr;
    BikeEngineSound* bike = nullptr;
};

// The bank goes on `canvas`; the effects player, the button click and the bike's engine and
// brake on objects of their own.
RideSounds buildRideSounds(engine::World& w, engine::GameObject& canvas);

// The scene's effects player (click, crash, pickup, the coin tick and two channels) and the
// button click, each on an object of its own; the ride's sounds and the menus both carry them.
SoundController* buildEffectsPlayer(engine::World& w);
ButtonSoundController* buildButtonClick(engine::World& w);

// Makes `panel` a settings panel with a mute toggle at `at` (reference pixels from the panel's
// top left): a button showing "SOUND ON" or "SOUND OFF".
SettingController* addMuteToggle(engine::World& w, engine::GameObject& panel, glm::vec2 at);

}  // namespace scenes
