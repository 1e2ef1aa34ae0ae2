#pragma once
// The store as a scene of its own, for the level flow: the shop's panel and a back button to
// the scene that opened it.
namespace engine {
class World;
}

namespace scenes {

void buildStoreScene(engine::World& world);

}  // namespace scenes
