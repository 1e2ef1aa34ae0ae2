/*
 * Passes a screen point through a live camera, its view bounds and any covering screen element
 * before casting a ray, and gives nullopt at the first check that fails.
 */
#include "garage/view_tap.h"

#include "engine/camera.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace garage {

namespace {
bool partOf(const engine::GameObject& o, const engine::GameObject& menu) {
    // Starts at the object itself, so the menu counts as part of itself, and climbs to the root
    // before giving up.
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->gameObject() == &menu) return true;
    return false;
}
}  // namespace

std::optional<std::string> tappedName(engine::World& world, const engine::GameObject& menu,
                                      const engine::Camera* camera, glm::vec2 screenPoint,
                                      float maxDistance) {
    if (!camera || !camera->isActiveAndEnabled()) return std::nullopt;
    const glm::vec2 v = camera->screenToViewportPoint(screenPoint);
    if (v.x < 0.0f || v.x > 1.0f || v.y < 0.0f || v.y > 1.0f) return std::nullopt;
    // No element at the point is fine; only one outside the menu's tree blocks the tap.
    if (const engine::GameObject* top = world.ui().elementAt(screenPoint);
        top && !partOf(*top, menu))
        return std::nullopt;
    // Only what the camera shows can be tapped through it.
    const auto hit = world.physics().raycast(camera->screenPointToRay(screenPoint), maxDistance,
                                             camera->cullingMask);
    if (!hit) return std::nullopt;
    const engine::Collider* c = hit->collider.get();
    if (!c) return std::nullopt;
    return c->gameObject().name;
}

}  // namespace garage
