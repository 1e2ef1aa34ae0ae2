/*
 * Fades the logo in while two routes lead to loadMenuLevel: the timer set in start and a press
 * polled in update. The loading_ flag lets only the first one through.
 */
#include "shell/spalsh_screen.h"

#include "engine/canvas_group.h"
#include "engine/ease.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/tween.h"
#include "engine/world.h"

SpalshScreen::SpalshScreen() {
    operation("loadMenuLevel", &SpalshScreen::loadMenuLevel);
}

void SpalshScreen::start() {
    // The timer goes by the operation name registered in the constructor, so the two strings must
    // match.
    invoke("loadMenuLevel", ShowTime);
    if (engine::GameObject* l = logo.get()) {
        if (auto* group = l->getComponent<engine::CanvasGroup>()) group->setAlpha(0.0f);
        world().tweens().fadeTo(l, 1.0f, {.time = FadeTime, .ease = engine::Ease::Linear});
    }
    world().platform().setKeepScreenOn(true);
}

void SpalshScreen::update() {
    const engine::Input& in = world().input();
    if (in.backHeld()) {
        engine::Log::line("Splash screen: back; quitting");
        world().platform().quit();
        // Without this return, a press held together with back would also load the scene.
        return;
    }
    if (in.pointerHeld() || in.getKey("enter") || in.getKey("space") || in.getKey("pad_a"))
        loadMenuLevel();
}

void SpalshScreen::loadMenuLevel() {
    // Once: a held press would ask again every frame until the scene changes.
    if (loading_) return;
    loading_ = true;
    world().loadScene(SceneToLoad);
}
