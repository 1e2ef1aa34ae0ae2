#include "garage/black_out_fade.h"

#include <algorithm>

#include "engine/canvas_group.h"
#include "engine/world.h"

void BlackOutFade::onEnable() {
    left_ = fadeSeconds;
    if (auto* group = gameObject().getComponent<engine::CanvasGroup>()) group->setAlpha(1.0f);
}

void BlackOutFade::update() {
    // Unscaled: a panel opened over a slowed game still fades at its pace.
    left_ -= world().time().unscaledDeltaTime;
    if (auto* group = gameObject().getComponent<engine::CanvasGroup>())
        group->setAlpha(fadeSeconds > 0 ? std::clamp(left_ / fadeSeconds, 0.0f, 1.0f) : 0.0f);
    if (left_ > 0) return;
    // The overlay's handler hides it ("HideBO", BlackOutHandler of the app shell) where it has one.
    if (gameObject().sendMessage("HideBO") == 0) gameObject().setActive(false);
}

void BlackOutFade::switchOn(const engine::Ref<engine::GameObject>& overlay) {
    engine::GameObject* o = overlay.get();
    if (!o) return;
    // An overlay that is already active is not enabled anew by setActive, so its countdown is
    // reset by hand.
    if (o->activeSelf())
        if (auto* fade = o->getComponent<BlackOutFade>()) fade->onEnable();
    o->setActive(true);
}
