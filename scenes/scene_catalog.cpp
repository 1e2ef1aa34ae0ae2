#include "scenes/scene_catalog.h"

#include "scenes/empty_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/main_menu_placeholder.h"
#include "scenes/showcase_scene.h"

namespace scenes {

// The order is the build list: the first two (the start-up stage and the menu) play no
// background sounds, the ride does.
void registerAll(engine::SceneRegistry& registry) {
    registry.add("Empty", buildEmptyScene);
    registry.add("MainMenu", buildMainMenuPlaceholder);
    registry.add("GamePlay", buildGameplayScene);
    registry.add("Showcase", buildShowcaseScene);
}

}  // namespace scenes
