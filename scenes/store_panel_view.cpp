/*
 * Refits the view from scratch on every call. The window's rect goes to the camera first, the
 * field of view follows from the resulting aspect, and only then are the meshes projected to place
 * their buttons, so the buttons match the view just set.
 */
#include "scenes/store_panel_view.h"

#include <algorithm>
#include <cmath>

#include "engine/input.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"

void StorePanelView::fit() {
    engine::Camera* cam = camera.get();
    const engine::GameObject* win = window.get();
    if (!cam || !win) return;
    const engine::ScreenRect r = engine::RectTransform::screenRectOf(*win);
    // Screen rects count y from the top, viewports from the bottom: a window over the upper half
    // gets viewport y 0.5.
    cam->rect = {r.x / engine::kReferenceWidth, 1.0f - (r.y + r.height) / engine::kReferenceHeight,
                 r.width / engine::kReferenceWidth, r.height / engine::kReferenceHeight};
    const float aspect = cam->aspect();
    // The larger need wins: with the defaults and an aspect of 1.5, 6 / 1.5 = 4 beats 3.4, giving
    // about 43.6 degrees.
    const float halfHeight = std::max(halfExtent.y, halfExtent.x / std::max(aspect, 1e-3f));
    cam->fieldOfView = glm::degrees(2.0f * std::atan(halfHeight / std::max(distance, 1e-3f)));

    for (auto& [cover, target] : covers) {
        engine::GameObject* c = cover.get();
        engine::GameObject* t = target.get();
        if (!c || !t) continue;
        auto* rect = c->getComponent<engine::RectTransform>();
        const auto* mesh = t->getComponent<engine::MeshRenderer>();
        if (!rect || !mesh) continue;
        const glm::mat4 m = t->transform().localToWorld();
        const glm::vec3 lo = mesh->localBoundsMin(), hi = mesh->localBoundsMax();
        // Starts inverted, so the first corner projected replaces both ends.
        glm::vec2 a(1e9f), b(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y,
                                   (i & 4) ? hi.z : lo.z);
            const glm::vec3 s = cam->worldToScreenPoint(glm::vec3(m * glm::vec4(corner, 1.0f)));
            a = glm::min(a, glm::vec2(s));
            b = glm::max(b, glm::vec2(s));
        }
        const engine::ScreenRect parent =
            c->transform().parent()
                ? engine::RectTransform::screenRectOf(c->transform().parent()->gameObject())
                : engine::ScreenRect{0, 0, engine::kReferenceWidth, engine::kReferenceHeight};
        // With anchor and pivot at zero, the position is an offset from the parent's corner.
        rect->setAnchor({0.0f, 0.0f});
        rect->pivot = {0.0f, 0.0f};
        rect->anchoredPosition = a - glm::vec2(parent.x, parent.y);
        rect->size = b - a;
    }
}
