#include "engine/rect_transform.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/camera_system.h"
#include "engine/input.h"
#include "engine/world.h"

namespace engine {

namespace {

// An element's rect in its parent's layout space, and the map from its own layout space to the
// screen (screen = offset + point * scale), which carries the scales of it and its ancestors.
struct Frame {
    glm::vec2 min{0.0f};
    glm::vec2 size{kReferenceWidth, kReferenceHeight};
    glm::vec2 offset{0.0f};
    glm::vec2 scale{1.0f};
};

Frame frameOf(const GameObject& object) {
    Frame parent;
    if (const Transform* p = object.transform().parent()) {
        parent = frameOf(p->gameObject());
    } else {
        // The top: the canvas, drawn to the reference screen.
        const ScreenLayout layout = ScreenLayout::of(object);
        parent.size = layout.canvas();
        parent.scale = layout.toReference();
    }
    const glm::vec2 parentMin = parent.min;
    const glm::vec2 parentSize = parent.size;

    glm::vec2 anchorMin{0.0f}, anchorMax{1.0f}, pivot{0.5f}, position{0.0f}, size{0.0f};
    if (const auto* rt = object.getComponent<RectTransform>()) {
        anchorMin = rt->anchorMin;
        anchorMax = rt->anchorMax;
        pivot = rt->pivot;
        position = rt->anchoredPosition;
        size = rt->size;
    }
    const glm::vec2 lo = parentMin + anchorMin * parentSize;
    const glm::vec2 hi = parentMin + anchorMax * parentSize;
    const glm::vec2 ownSize = (hi - lo) + size;
    const glm::vec2 pivotAt = lo + (hi - lo) * pivot + position;

    const glm::vec2 s{object.transform().localScale.x, object.transform().localScale.y};
    Frame f;
    f.min = pivotAt - pivot * ownSize;
    f.size = ownSize;
    // Scaling about the pivot: q -> pivotAt + (q - pivotAt) * s, then the parent's map.
    f.scale = parent.scale * s;
    f.offset = parent.offset + pivotAt * parent.scale * (glm::vec2(1.0f) - s);
    return f;
}

}  // namespace

ScreenLayout ScreenLayout::of(const GameObject& object) {
    return ScreenLayout{object.world().cameras().screenSize()};
}

ScreenRect RectTransform::screenRectOf(const GameObject& object) {
    const Frame f = frameOf(object);
    const glm::vec2 a = f.offset + f.min * f.scale;
    const glm::vec2 b = f.offset + (f.min + f.size) * f.scale;
    const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
