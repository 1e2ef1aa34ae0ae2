#include "engine/ui.h"

#include "engine/button.h"
#include "engine/canvas_group.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

namespace engine {

namespace {

bool catchesPointer(const GameObject& o) {
    for (auto& c : o.components()) {
        if (c->destroyRequested() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        if (dynamic_cast<const Button*>(c.get())) return true;
    }
    return false;
}

bool isScreenElement(const GameObject& o) {
    for (auto& c : o.components())
        if (dynamic_cast<const RectTransform*>(c.get()) || dynamic_cast<const Graphic*>(c.get()) ||
            dynamic_cast<const Button*>(c.get()))
            return true;
    return false;
}

// Visits the subtree in drawing order and keeps the last element under the point.
void topmostIn(GameObject& o, glm::vec2 point, GameObject*& best) {
    if (o.destroyRequested() || !o.activeSelf()) return;
    // A group that lets the pointer through does so for everything below it.
    for (auto* g : o.getComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return;
    if (catchesPointer(o) && RectTransform::screenRectOf(o).contains(point)) best = &o;
    for (Transform* c : o.transform().children()) topmostIn(c->gameObject(), point, best);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}
UiSystem::~UiSystem() = default;

GameObject* UiSystem::elementAt(glm::vec2 point) const {
    GameObject* best = nullptr;
    for (const auto& o : world_.objects())
        if (!o->transform().parent()) topmostIn(*o, point, best);
    return best;
}

Button* UiSystem::buttonAt(glm::vec2 point) const {
    GameObject* hit = elementAt(point);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (auto* b : t->gameObject().getComponents<Button>())
            if (b->enabled()) return b;
    return nullptr;
}

Button* UiSystem::pressedButton() const {
    return pressed_.get();
}

std::optional<glm::vec2> UiSystem::screenPointOf(const GameObject& object) const {
    if (object.destroyRequested() || !object.activeInHierarchy() || !isScreenElement(object))
        return std::nullopt;
    return RectTransform::screenRectOf(object).center();
}

void UiSystem::update() {
    const Input& in = world_.input();
    const glm::vec2 at = in.pointerPosition();
    if (in.pointerDown()) {
        if (Button* held = pressed_.get()) held->pressed_ = false;
        pressed_.reset();
        Button* b = buttonAt(at);
        if (b && b->isInteractable()) {
            pressed_ = b;
            b->pressed_ = true;
            b->onPress.raise();
        }
    }
    if (in.pointerUp()) {
        Button* b = pressed_.get();
        pressed_.reset();
        if (b) {
            b->pressed_ = false;
            b->onRelease.raise();
            // The release handlers may have destroyed or disabled it; click() checks again.
            if (buttonAt(at) == b) b->click();
        }
    }
}

}  // namespace engine
