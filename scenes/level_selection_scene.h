#pragma once
// The level selection: a grid of level buttons that unlock one by one, the chosen level
// marked, PLAY to ride it, and the way back to the menu, the store and the products.
namespace engine {
class World;
}

namespace scenes {

void buildLevelSelectionScene(engine::World& world);

}  // namespace scenes
