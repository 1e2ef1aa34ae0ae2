/*
 * Fades an overlay out, then deactivates it. Enabling refills the countdown, update() maps the
 * time left to the group's alpha, and switchOn() restarts the fade even if the overlay is already
 * showing.
 */
#include "shell/black_out_handler.h"

#include <algorithm>

#include "engine/canvas_group.h"
#include "engine/world.h"

BlackOutHandler::BlackOutHandler() {
    operation("HideBO", &BlackOutHandler::HideBO);
}

void BlackOutHandler::onEnable() {
    left_ = fadeSeconds;
    if (auto* group = gameObject().getComponent<engine::CanvasGroup>()) group->setAlpha(1.0f);
}

void BlackOutHandler::update() {
    // Unscaled: a panel opened over a slowed game still fades at its pace.
    left_ -= world().time().unscaledDeltaTime;
    // Half the time left gives alpha 0.5; a zero duration skips the division and hides at once.
    if (auto* group = gameObject().getComponent<engine::CanvasGroup>())
        group->setAlpha(fadeSeconds > 0 ? std::clamp(left_ / fadeSeconds, 0.0f, 1.0f) : 0.0f);
    if (left_ <= 0) HideBO();
}

void BlackOutHandler::HideBO() {
    gameObject().setActive(false);
}

void BlackOutHandler::switchOn(const engine::Ref<engine::GameObject>& overlay) {
    engine::GameObject* o = overlay.get();
    if (!o) return;
    // Activating an active object changes nothing, so the countdown is refilled by hand.
    if (o->activeSelf())
        if (auto* handler = o->getComponent<BlackOutHandler>()) handler->onEnable();
    o->setActive(true);
}
