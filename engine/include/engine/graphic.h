#pragma once
// The base of screen elements that draw something (text, images): a colour and whether the
// element catches the pointer.
#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/rect_transform.h"

namespace engine {

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};  // RGBA, 0..1
    // Catches the pointer: a press on it goes to the nearest button on it or above it, and
    // nothing behind it is pressed.
    bool raycastTarget = true;

    ScreenRect screenRect() const { return RectTransform::screenRectOf(gameObject()); }
    // The colour as drawn: alpha multiplied by every group above.
    glm::vec4 drawnColor() const;

protected:
    Graphic() = default;
};

}  // namespace engine
