/*
 * Puts one object tagged MainCamera into the world, raised 3 and set back 10.
 */
#include "scenes/empty_scene.h"

#include "engine/world.h"

namespace scenes {

void buildEmptyScene(engine::World& world) {
    engine::GameObject* camera = world.createObject("Main Camera");
    camera->tag = "MainCamera";
    camera->transform().localPosition = {0.0f, 3.0f, -10.0f};
}

}  // namespace scenes
