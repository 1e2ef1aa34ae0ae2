#include "scenes/scene_catalog.h"

#include "scenes/empty_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/showcase_scene.h"

namespace scenes {

void registerAll(engine::SceneRegistry& registry) {
    registry.add("Empty", buildEmptyScene);
    registry.add("GamePlay", buildGameplayScene);
    registry.add("Showcase", buildShowcaseScene);
}

}  // namespace scenes
