#include "scenes/scene_catalog.h"

#include "scenes/empty_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/loading_scenes.h"
#include "scenes/main_menu_scene.h"
#include "scenes/product_scene.h"
#include "scenes/showcase_scene.h"
#include "scenes/store_scene.h"
#include "scenes/store_test_scene.h"
#include "common/scene_names.h"

namespace scenes {

// The order is the build list: the first two (the start-up stage and the menu) play no
// background sounds, the ride does. Later entries keep the earlier ones' build indices.
void registerAll(engine::SceneRegistry& registry) {
    registry.add("Empty", buildEmptyScene);
    registry.add(scene_names::kMainMenu, buildMainMenuScene);
    // In steps: the loading screen's bar follows the ride's build, a frame a step.
    registry.addSteps(scene_names::kGamePlay, gameplaySceneSteps());
    registry.add("Showcase", buildShowcaseScene);
    registry.add(scene_names::kStartLoading, buildStartLoadingScene);
    registry.add(scene_names::kLoadingAnimated, buildLoadingAnimatedScene);
    registry.add(scene_names::kLevelSelection, buildLevelSelectionScene);
    registry.add(scene_names::kProductPurchase, buildProductScene);
    registry.add(scene_names::kStore, buildStoreScene);
    registry.add("StoreTest", buildStoreTestScene);
}

}  // namespace scenes
