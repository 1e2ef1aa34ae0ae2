#pragma once
// A scene with nothing but a camera: the runner's default until the game's scenes exist,
// and a clean stage for tests and benchmarks.
namespace engine {
class World;
}

namespace scenes {

void buildEmptyScene(engine::World& world);

}  // namespace scenes
