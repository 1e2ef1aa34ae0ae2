#pragma once
// Where a screen element sits on the screen. Rects are given in reference pixels of a 1280x720
// screen, origin top left, y down (the way pointer positions are given), stretched to the window.
//
// Elements are laid out on a canvas of the window's own shape, one reference pixel a canvas unit
// at the layout scale (ScreenLayout): an element anchored to an edge or the centre keeps its
// distance from it and its proportions on any window, a round icon stays round, and a wide
// window gives room at the sides rather than stretching what is there.
//
// The layout follows the familiar anchor model: the anchors are fractions of the parent's rect;
// with both anchors at one point the element keeps its `size` and sits `anchoredPosition` away
// from that point; with anchors apart it stretches with its parent and `size` is added to the
// span. The object's local scale (x, y) scales the element and its children about its pivot,
// so a scale tween grows a panel from its pivot. Rotation does not apply to screen elements.
#include <glm/glm.hpp>

#include <algorithm>

#include "engine/component.h"
#include "engine/input.h"

namespace engine {

// The one factor that scales the screen's layout from the reference screen: the smaller of the
// width and height ratios, so that a layout made for 1280x720 fits any window whole.
struct ScreenLayout {
    glm::vec2 screen{kReferenceWidth, kReferenceHeight};  // window pixels

    // Window pixels per canvas unit.
    float scale() const {
        return std::min(screen.x / kReferenceWidth, screen.y / kReferenceHeight);
    }
    // The canvas: the window in canvas units; 1280x720 or larger along one side.
    glm::vec2 canvas() const { return screen / scale(); }
    // Reference pixels (the stretched 1280x720 screen) per canvas unit, along each axis.
    glm::vec2 toReference() const {
        return glm::vec2(kReferenceWidth, kReferenceHeight) / canvas();
    }
    // A point of the canvas given as a fraction of it plus canvas units, in reference pixels.
    glm::vec2 referencePoint(glm::vec2 anchor, glm::vec2 offset) const {
        return (anchor * canvas() + offset) * toReference();
    }
    // How much larger an element of the layout is drawn than one of the reference height: what a
    // view sized by the window's height (an orthographic camera) scales its contents by.
    float scaleOverHeightRatio() const { return scale() * kReferenceHeight / screen.y; }

    static ScreenLayout of(const GameObject& object);
};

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
