#include "engine/screen_point.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

std::optional<glm::vec2> screenPointOf(World& world, GameObject& object) {
    if (auto point = world.ui().screenPointOf(object)) return point;
    // A world object is aimed at through the middle of what a press would hit: its collider.
    glm::vec3 target = object.transform().position();
    if (auto* collider = object.getComponent<Collider>()) target = collider->bounds().center;
    auto cameras = world.cameras().camerasByDepth();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        Camera* camera = *it;
        if (!camera->drawsLayer(object.layer)) continue;
        const glm::vec3 v = camera->worldToViewportPoint(target);
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
        return glm::vec2(camera->worldToScreenPoint(target));
    }
    return std::nullopt;
}

}  // namespace engine
