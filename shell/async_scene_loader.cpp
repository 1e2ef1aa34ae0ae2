#include "shell/async_scene_loader.h"

#include <algorithm>
#include <string>

#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "shell/kav_ui_fade.h"

ASyncSceneLoader::ASyncSceneLoader() {
    operation("DemoSceneLoadAsync", &ASyncSceneLoader::DemoSceneLoadAsync);
}

void ASyncSceneLoader::update() {
    if (async) showPercentage();
}

// What the bar shows, so that the two agree. The small allowance keeps a fill of 0.54 from
// showing as 53 through float rounding.
void ASyncSceneLoader::showPercentage() {
    if (LoadingPercentage)
        LoadingPercentage->text = std::to_string(static_cast<int>(shownFill * 100.0f + 1e-3f));
}

void ASyncSceneLoader::DemoSceneLoadAsync(const std::string& scene) {
    if (LoadingPercentage) LoadingPercentage->text = std::to_string(0);
    if (LoadingScreen) LoadingScreen->gameObject().setActive(true);
    if (CircleLoadingEffect) CircleLoadingEffect->setActive(true);
    if (KAV_UIFade* black = BlackGui.get()) black->FadeIn();
    startCoroutine(load(scene));
}

engine::Routine ASyncSceneLoader::load(std::string scene) {
    if (KAV_UIFade* screen = LoadingScreen.get()) {
        if (auto* g = screen->gameObject().getComponent<engine::CanvasGroup>())
            g->blocksRaycasts = true;
        screen->FadeIn();
    }
    co_await engine::WaitSeconds{1.0f};
    async = world().loadSceneAsync(scene);
    // A build of a few frames would show the bar for as long: the bar fills towards the
    // progress the steps made (0.1 ahead of it, and full once they are all done) at
    // kFillPerSecond, and the scene takes over when the bar is full.
    async->allowSceneActivation = false;
    shownFill = 0.0f;
    for (;;) {
        if (async->isDone) co_return;
        const bool built = async->progress >= 0.9f;
        const float target = built ? 1.0f : std::min(async->progress + 0.1f, 1.0f);
        const float step = kFillPerSecond * world().time().unscaledDeltaTime;
        shownFill = std::min(target, shownFill + step);
        if (LoadingScaleImage) LoadingScaleImage->setFillAmount(shownFill);
        showPercentage();
        if (built && shownFill >= 1.0f) {
            co_await engine::NextFrame{};  // a frame of the full bar before the scene
            if (async) async->allowSceneActivation = true;
            co_return;
        }
        co_await engine::NextFrame{};
    }
}
