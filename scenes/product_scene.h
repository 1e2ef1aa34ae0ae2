#pragma once
// The product scene: things bought with coins or diamonds, some once (then shown as owned),
// some any number of times (with a count), and its back button to the scene that opened it.
namespace engine {
class World;
}

namespace scenes {

void buildProductScene(engine::World& world);

}  // namespace scenes
