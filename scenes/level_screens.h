#pragma once
// What a ride played as a level adds to the ride: the goal read-out, and the level's complete,
// failed and gift-card screens, drawn above the ride on the dialogue layer.
namespace engine {
class World;
}

namespace scenes {

void addLevelScreens(engine::World& world);

}  // namespace scenes
