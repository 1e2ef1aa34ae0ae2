/*
 * Starts a coroutine that waits one second, then loads the gameplay scene.
 */
#include "shell/loading_spin.h"

#include "engine/world.h"
#include "common/scene_names.h"

void LoadingSpin::start() {
    startCoroutine(open());
}

engine::Routine LoadingSpin::open() {
    co_await engine::WaitSeconds{1.0f};
    world().loadScene(scene_names::kGameplay);
}
