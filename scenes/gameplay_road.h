#pragma once
// The road and its scenery: three leapfrogging segments per environment, the city's pavements,
// buildings and street lamps or the hills' grass, trees, hills and rocks, and the trees the ride
// plants along the road.
#include <string>

#include "engine/prefab.h"
#include "scenes/gameplay_look.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace scenes {

// Length of one road segment, and how many leapfrog per environment.
inline constexpr float kRoadSegmentLength = 500.0f;
inline constexpr int kRoadSegmentsPerEnv = 3;

enum class Env { City, Hills };

// An environment root named `name` with its road segments, the first around the bike's start.
engine::GameObject* buildEnvironment(engine::World& w, const Palette& p, const std::string& name,
                                     Env kind);

// Roadside tree template `variant` (0, 1, 2: taller each, every second a pine).
engine::Prefab sideTreeTemplate(const PalettePtr& pal, int variant);

}  // namespace scenes
