#pragma once
// Where a screen element sits on the 1280x720 reference screen. Pixels, origin top left, y down
// (the way pointer positions are given).
//
// The layout follows the familiar anchor model: the anchors are fractions of the parent's rect;
// with both anchors at one point the element keeps its `size` and sits `anchoredPosition` away
// from that point; with anchors apart it stretches with its parent and `size` is added to the
// span. The object's local scale (x, y) scales the element and its children about its pivot,
// so a scale tween grows a panel from its pivot. Rotation does not apply to screen elements.
#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // reference pixels; (x, y) is the top left

    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges inclusive, so a tap on a border counts.
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    TILT_TYPE(RectTransform)

    glm::vec2 anchorMin{0.5f};  // fraction of the parent's rect, (0, 0) its top left
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};             // fraction of this rect that `anchoredPosition` places
    glm::vec2 anchoredPosition{0.0f};  // pixels from the anchor point to the pivot
    glm::vec2 size{100.0f, 100.0f};    // pixels, added to the span between the anchors
    // Layer of a root screen element: a higher layer is drawn above lower ones and gets the
    // pointer before them, whatever the order the roots were made in. Ties keep creation order.
    int sortOrder = 0;

    void setAnchor(glm::vec2 fraction) { anchorMin = anchorMax = fraction; }
    // Covers the parent's rect exactly.
    void stretch() {
        anchorMin = {0.0f, 0.0f};
        anchorMax = {1.0f, 1.0f};
        size = {0.0f, 0.0f};
        anchoredPosition = {0.0f, 0.0f};
    }

    ScreenRect screenRect() const { return screenRectOf(gameObject()); }

    // The rect of any object: an object without a RectTransform covers its parent's rect (the
    // whole screen at the top), so plain grouping objects need no layout of their own.
    static ScreenRect screenRectOf(const GameObject& object);
};

}  // namespace engine
