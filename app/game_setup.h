#pragma once
// What every run of the game needs before its first scene: the scenes and the dump sections.
namespace engine {
class World;
}

namespace app {

void setUpGame(engine::World& world);

}  // namespace app
