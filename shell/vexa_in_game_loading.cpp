/*
 * Passes straight on to the scene whose name the preferences hold under kSceneToLoadKey.
 */
#include "shell/vexa_in_game_loading.h"

#include "engine/prefs.h"
#include "engine/world.h"
#include "common/scene_names.h"

void VEXAInGameLoading::start() {
    world().loadScene(world().prefs().getString(kSceneToLoadKey));
}
