#pragma once
// Where on the screen (reference pixels of 1280x720, origin top left) an object is shown:
// a screen element's centre, or a world object as the camera that sees it projects it.
// Cameras drawn on top (higher depth) are asked first, as a press would reach them first.
#include <glm/glm.hpp>
#include <optional>

namespace engine {

class GameObject;
class World;

std::optional<glm::vec2> screenPointOf(World& world, GameObject& object);

}  // namespace engine
