/*
 * Turns a screen point, or the centre of a set element, into a world position; without a camera
 * nothing moves.
 */
#include "scenes/screen_anchored.h"

#include "engine/rect_transform.h"

void ScreenAnchored::place() {
    engine::Camera* c = camera.get();
    if (!c) return;
    glm::vec2 at = point;
    if (engine::GameObject* e = element.get())
        at = engine::RectTransform::screenRectOf(*e).center();
    transform().setPosition(c->screenToWorldPoint(glm::vec3(at, depth)));
}
