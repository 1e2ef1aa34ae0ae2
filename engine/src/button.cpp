/*
 * Keeps a button listed with the UiSystem while it is enabled, works out the screen rectangle it
 * covers, and runs its click. ui_ is set only while the button is listed, so enabling twice adds
 * it once and the destructor removes it only if disabling has not.
 */
#include "engine/button.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/collider.h"
#include "engine/game_object.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

Button::~Button() {
    if (ui_) ui_->removeButton(*this);
}

void Button::engineEnable() {
    if (ui_) return;
    ui_ = &world().ui();
    ui_->addButton(*this);
}

void Button::engineDisable() {
    if (ui_) ui_->removeButton(*this);
    ui_ = nullptr;
}

ScreenRect Button::screenRect() const {
    const Camera* camera = viewCamera.get();
    const Collider* collider = camera ? gameObject().getComponent<Collider>() : nullptr;
    // Without a view camera or a collider the button is a flat screen element.
    if (!collider) return RectTransform::screenRectOf(gameObject());
    const Bounds b = collider->bounds();
    // Starts inside out, so the first corner sets both ends. The bits of i pick the corner: 5
    // takes the max x, min y and max z.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                               i & 4 ? b.max().z : b.min().z};
        const glm::vec2 p(camera->worldToScreenPoint(corner));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool Button::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::allowsInteraction(gameObject());
}

bool Button::click() {
    if (!isInteractable()) return false;
    // A handler may change the list (or destroy this button): run a copy.
    const std::vector<UiAction> actions = onClickActions;
    // The scene's actions run before the listeners added in code.
    for (const auto& a : actions) a.run();
    onClick.raise();
    return true;
}

}  // namespace engine
