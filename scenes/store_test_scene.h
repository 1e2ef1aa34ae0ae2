#pragma once
// "StoreTest": the store panel on its own, open from the start, over a plain backdrop with a
// button that opens it again once closed. The panel as the main menu carries it, for playing
// and testing it without the rest of the menu.
namespace engine {
class World;
}

namespace scenes {

void buildStoreTestScene(engine::World& world);

}  // namespace scenes
