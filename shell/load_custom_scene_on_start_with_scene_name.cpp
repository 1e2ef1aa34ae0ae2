/*
 * Passes its own SceneName to the loader at start, reading nothing from the store.
 */
#include "shell/load_custom_scene_on_start_with_scene_name.h"

#include "shell/async_scene_loader.h"

void LoadCustomSceneOnStartWithSceneName::start() {
    if (ASyncSceneLoader* l = Loader.get()) l->DemoSceneLoadAsync(SceneName);
}
