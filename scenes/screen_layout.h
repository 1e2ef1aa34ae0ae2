#pragma once
// Building screen elements for scene content: an element anchored to a point of its parent's
// rect (its pivot at the same point), placed and sized in reference pixels.
#include <glm/glm.hpp>
#include <string>

#include "engine/game_object.h"

namespace engine {
class World;
}

namespace scenes {

engine::GameObject* element(engine::World& w, engine::GameObject& parent, std::string name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size);

}  // namespace scenes
