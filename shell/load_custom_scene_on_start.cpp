/*
 * Passes the scene name saved in the prefs to the loader at start, or does nothing without a
 * loader.
 */
#include "shell/load_custom_scene_on_start.h"

#include "engine/prefs.h"
#include "engine/world.h"
#include "shell/async_scene_loader.h"
#include "common/scene_names.h"

void LoadCustomSceneOnStart::start() {
    if (ASyncSceneLoader* l = Loader.get())
        l->DemoSceneLoadAsync(world().prefs().getString(kSceneToLoadKey));
}
