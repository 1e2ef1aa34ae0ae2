/*
 * Loads a scene behind a loading screen. DemoSceneLoadAsync resets and shows the screen, then
 * starts the load coroutine, which waits a second before asking for the scene. The two share
 * async: the coroutine fills it, and update() leaves the percentage alone until then.
 */
#include "shell/async_scene_loader.h"

#include <string>

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "shell/kav_ui_fade.h"

ASyncSceneLoader::ASyncSceneLoader() {
    operation("DemoSceneLoadAsync", &ASyncSceneLoader::DemoSceneLoadAsync);
}

void ASyncSceneLoader::update() {
    // The small allowance keeps a step's 0.54 from showing as 53 through float rounding.
    if (async && LoadingPercentage)
        LoadingPercentage->text =
            std::to_string(static_cast<int>(async->progress * 100.0f + 1e-3f));
}

void ASyncSceneLoader::DemoSceneLoadAsync(const std::string& scene) {
    if (LoadingPercentage) LoadingPercentage->text = std::to_string(0);
    if (LoadingScreen) LoadingScreen->gameObject().setActive(true);
    if (CircleLoadingEffect) CircleLoadingEffect->setActive(true);
    if (KAV_UIFade* black = BlackGui.get()) black->FadeIn();
    startCoroutine(load(scene));
}

// The name is taken by value because it is read after the first wait, when the caller's string may
// be gone.
engine::Routine ASyncSceneLoader::load(std::string scene) {
    if (KAV_UIFade* screen = LoadingScreen.get()) {
        if (auto* g = screen->gameObject().getComponent<engine::CanvasGroup>())
            g->blocksRaycasts = true;
        screen->FadeIn();
    }
    co_await engine::WaitSeconds{1.0f};
    async = world().loadSceneAsync(scene);
    for (;;) {
        if (async->isDone) co_return;
        // The added 0.1 makes the bar full at the last step the loop sees: 0.54 shows as 0.64, and
        // 0.9 as 1.0. It is set before the check below so that the full bar is written.
        if (LoadingScaleImage) LoadingScaleImage->setFillAmount(async->progress + 0.1f);
        // From here the load finishes and activates by itself.
        if (async->progress >= 0.9f) co_return;
        co_await engine::NextFrame{};
    }
}
