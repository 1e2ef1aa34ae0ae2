#pragma once
// A stand-in for the main menu ("MainMenu") until the garage has one: the title, the coin
// balance and best score, and a start button into the ride.
namespace engine {
class World;
}

namespace scenes {

void buildMainMenuPlaceholder(engine::World& world);

}  // namespace scenes
