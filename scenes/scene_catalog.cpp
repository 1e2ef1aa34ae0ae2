#include "scenes/scene_catalog.h"

#include "scenes/empty_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/main_menu_placeholder.h"
#include "scenes/showcase_scene.h"

namespace scenes {

void registerAll(engine::SceneRegistry& registry) {
    registry.add("Empty", buildEmptyScene);
    registry.add("GamePlay", buildGameplayScene);
    registry.add("Showcase", buildShowcaseScene);
    registry.add("MainMenu", buildMainMenuPlaceholder);
}

}  // namespace scenes
