#pragma once
// Coin groups and power-up pickups, the things the ride spawns on the road for the bike to take.
#include "scenes/gameplay_look.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace scenes {

// [Coins] The coin groups the ride spawns, one every 5 s of a run at speed, 180 units ahead.
// A group is a long ribbon a rider can follow for a second or two, so that a player who rides
// for coins fills the balance at a pace the garage's prices are set for (at least 150 coins a
// minute of riding for an average rider, 60 for a novice). The traffic line pays most: twice as
// dense, and laid beside a vehicle it will pass. The last design is the spare the spawner never
// draws (a short line for scene scripts).
enum class CoinPattern { Line, Zigzag, Wave, TwinLine, TrafficLine, ShortLine };

struct CoinGroupDesign {
    const char* name;
    int coins;      // a row
    float spacing;  // units along the road between two coins of a row
    int rows = 1;
    float rowGap = 0;  // units across between rows
};

inline constexpr CoinGroupDesign kCoinGroups[] = {
    {"CoinLine", 28, 4.0f},        {"CoinZigzag", 28, 4.0f},
    {"CoinWave", 28, 4.0f},        {"CoinTwinLine", 18, 5.0f, 2, 2.5f},
    {"CoinTrafficLine", 40, 2.5f}, {"CoinShortLine", 10, 5.0f},
};
inline constexpr CoinPattern kCoinPatterns[] = {CoinPattern::Line,        CoinPattern::Zigzag,
                                                CoinPattern::Wave,        CoinPattern::TwinLine,
                                                CoinPattern::TrafficLine, CoinPattern::ShortLine};

const CoinGroupDesign& coinGroupDesign(CoinPattern pattern);

// The coins of a design, in a group that removes itself once it is empty.
engine::GameObject* buildCoinGroup(engine::World& w, const PalettePtr& pal, CoinPattern pattern);

// The bike recognises a pickup by its name: "Magnet", "Multiplier" or "InstantNitrous".
engine::GameObject* buildPickup(engine::World& w, const engine::MaterialPtr& look, const char* name,
                                const char* label);

}  // namespace scenes
