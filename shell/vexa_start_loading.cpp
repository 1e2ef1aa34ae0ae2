/*
 * Waits out AnimationTime plus a fifth of a second, then loads SceneToLoad through a delayed,
 * by-name call.
 */
#include "shell/vexa_start_loading.h"

#include "engine/world.h"

VEXAStartLoading::VEXAStartLoading() {
    operation("StartLoading", &VEXAStartLoading::StartLoading);
}

void VEXAStartLoading::start() {
    invoke("StartLoading", AnimationTime + 0.2f);
}

void VEXAStartLoading::StartLoading() {
    world().loadScene(SceneToLoad);
}
