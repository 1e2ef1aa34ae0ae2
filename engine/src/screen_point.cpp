#include "engine/screen_point.h"

#include "engine/game_object.h"
#include "engine/world.h"

namespace engine {

// Filled in once cameras and screen elements exist.
std::optional<glm::vec2> screenPointOf(World&, GameObject&) { return std::nullopt; }

}  // namespace engine
