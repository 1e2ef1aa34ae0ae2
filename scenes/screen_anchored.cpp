/*
 * Converts a layout point, or an element's centre, into a world position and scale, redone on
 * enabling and in every late update.
 */
#include "scenes/screen_anchored.h"

#include "engine/rect_transform.h"

void ScreenAnchored::place() {
    engine::Camera* c = camera.get();
    // With no camera, the object keeps its present place and scale.
    if (!c) return;
    const engine::ScreenLayout layout = engine::ScreenLayout::of(gameObject());
    glm::vec2 at = layout.referencePoint(anchor, offset);
    if (engine::GameObject* e = element.get())
        at = engine::RectTransform::screenRectOf(*e).center();
    transform().setPosition(c->screenToWorldPoint(glm::vec3(at, depth)));
    const glm::vec2 s = referenceScale * (c->orthographic ? layout.scaleOverHeightRatio() : 1.0f);
    transform().localScale = {s, transform().localScale.z};
}
