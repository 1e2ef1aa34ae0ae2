#pragma once
// Coin groups and power-up pickups, the things the ride spawns on the road for the bike to take.
#include "scenes/gameplay_look.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace scenes {

enum class CoinPattern { Line, Zigzag, Wave };

// Ten coins in a line, a zigzag or a wave, in a group that removes itself once it is empty.
engine::GameObject* buildCoinGroup(engine::World& w, const PalettePtr& pal, CoinPattern pattern);

// The bike recognises a pickup by its name: "Magnet", "Multiplier" or "InstantNitrous".
engine::GameObject* buildPickup(engine::World& w, const engine::MaterialPtr& look, const char* name,
                                const char* label);

}  // namespace scenes
