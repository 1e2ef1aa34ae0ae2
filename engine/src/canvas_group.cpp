/*
 * Combines the enabled canvas groups on an object and its ancestors: alphas multiply, while
 * interaction and raycasts need the consent of every group. Without any group the answers are 1
 * and true.
 */
#include "engine/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"

namespace engine {

namespace {

template <class F>
void forEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        for (auto* g : t->gameObject().getComponents<CanvasGroup>())
            if (g->enabled()) f(*g);
}

}  // namespace

void CanvasGroup::setAlpha(float a) {
    // clamp would pass NaN through, and it would then spoil every product in effectiveAlpha.
    alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f);
}

float CanvasGroup::effectiveAlpha(const GameObject& object) {
    float a = 1.0f;
    // Groups of 0.5 on the object and 0.5 on its parent give 0.25.
    forEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::allowsRaycasts(const GameObject& object) {
    bool ok = true;
    forEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
