/*
 * Creates a child object with a rect for scene content.
 */
#include "scenes/screen_layout.h"

#include "engine/rect_transform.h"
#include "engine/world.h"

namespace scenes {

engine::GameObject* element(engine::World& w, engine::GameObject& parent, std::string name, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size) {
    engine::GameObject* o = w.createObject(std::move(name), &parent.transform());
    auto* rect = o->addComponent<engine::RectTransform>();
    rect->setAnchor(anchor);
    // Sharing the anchor's point makes a negative offset from a right or bottom edge move the
    // element inward by exactly that many pixels.
    rect->pivot = anchor;
    rect->anchoredPosition = position;
    rect->size = size;
    return o;
}

}  // namespace scenes
