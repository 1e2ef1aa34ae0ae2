#pragma once
// Taps on 3D buttons: the name of the object that a ray from a camera through a screen point
// hits. The camera's view is a window inside a menu (`menu`, a screen element): a point outside
// the view, or on a screen element that is not part of the menu (a dialog drawn over it), taps
// nothing.
#include <glm/glm.hpp>
#include <limits>
#include <optional>
#include <string>

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

namespace garage {

std::optional<std::string> tappedName(engine::World& world, const engine::GameObject& menu,
                                      const engine::Camera* camera, glm::vec2 screenPoint,
                                      float maxDistance = std::numeric_limits<float>::infinity());

}  // namespace garage
