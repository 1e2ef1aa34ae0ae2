#include "scenes/scene_catalog.h"

#include "scenes/empty_scene.h"
#include "scenes/gameplay_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/loading_scenes.h"
#include "scenes/main_menu_placeholder.h"
#include "scenes/product_scene.h"
#include "scenes/showcase_scene.h"
#include "scenes/store_scene.h"
#include "scenes/store_test_scene.h"
#include "shell/scene_names.h"

namespace scenes {

// The order is the build list: the first two (the start-up stage and the menu) play no
// background sounds, the ride does. Later entries keep the earlier ones' build indices.
void registerAll(engine::SceneRegistry& registry) {
    registry.add("Empty", buildEmptyScene);
    registry.add(scene_names::kMainMenu, buildMainMenuPlaceholder);
    // One step for now: the HUD's build finds the camera and the meters by name, which a build
    // spread over frames would find in the loading scene or not at all while they wait hidden.
    registry.add(scene_names::kGamePlay, buildGameplayScene);
    registry.add("Showcase", buildShowcaseScene);
    registry.add(scene_names::kStartLoading, buildStartLoadingScene);
    registry.add(scene_names::kLoadingAnimated, buildLoadingAnimatedScene);
    registry.add(scene_names::kLevelSelection, buildLevelSelectionScene);
    registry.add(scene_names::kProductPurchase, buildProductScene);
    registry.add(scene_names::kStore, buildStoreScene);
    registry.add("StoreTest", buildStoreTestScene);
}

}  // namespace scenes
