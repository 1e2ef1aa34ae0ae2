/*
 * Fades a canvas group by a small step each frame, in the direction last chosen by FadeIn() or
 * FadeOut().
 */
#include "shell/kav_ui_fade.h"

#include "engine/game_object.h"
#include "engine/world.h"

KAV_UIFade::KAV_UIFade() {
    operation("FadeIn", &KAV_UIFade::FadeIn);
    operation("FadeOut", &KAV_UIFade::FadeOut);
}

void KAV_UIFade::start() {
    if (!Canvas_Group) Canvas_Group = gameObject().getComponent<engine::CanvasGroup>();
}

void KAV_UIFade::update() {
    engine::CanvasGroup* g = Canvas_Group.get();
    if (!g) return;
    const float dt = world().time().deltaTime;
    // Scaled by the frame time, so the speed does not depend on the frame rate: a frame of 0.02 s
    // adds 0.03.
    if (TextIn) g->setAlpha(g->alpha() + kRate * dt);
    if (TextOut) g->setAlpha(g->alpha() - kRate * dt);
}

void KAV_UIFade::FadeIn() {
    // Each direction clears the other, or update() would apply both steps in the same frame.
    TextIn = true;
    TextOut = false;
}

void KAV_UIFade::FadeOut() {
    TextIn = false;
    TextOut = true;
}
