/*
 * Fades a graphic's own colour by the canvas groups on and above it.
 */
#include "engine/graphic.h"

#include "engine/canvas_group.h"

namespace engine {

glm::vec4 Graphic::drawnColor() const {
    glm::vec4 c = color;
    c.a *= CanvasGroup::effectiveAlpha(gameObject());
    return c;
}

}  // namespace engine
