#include "engine/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas_group.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "engine/layer_stack.h"
#include "engine/modal_layer.h"
#include "engine/rect_transform.h"
#include "engine/world.h"

namespace engine {

namespace {

bool catchesPointer(const GameObject& o) {
    for (auto& c : o.components()) {
        if (c->destroyRequested() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget) return true;
        // A control in the world is pressed through its camera's ray casts instead.
        if (auto* b = dynamic_cast<const Button*>(c.get()); b && !b->viewCamera) return true;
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

bool live(const GameObject& o) {
    return !o.destroyRequested() && o.activeSelf();
}

// Visits the subtree in drawing order and keeps the last element under the point.
void topmostInTree(GameObject& o, glm::vec2 point, GameObject*& best) {
    if (!live(o)) return;
    // A group that lets the pointer through does so for everything below it.
    for (auto* g : o.getComponents<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return;
    if (catchesPointer(o) && RectTransform::screenRectOf(o).contains(point)) best = &o;
    for (Transform* c : o.transform().children()) topmostInTree(c->gameObject(), point, best);
}

const GameObject& rootOf(const GameObject& o) {
    const Transform* t = &o.transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

bool anyKeyDown(const Input& in, std::initializer_list<const char*> keys) {
    for (const char* k : keys)
        if (in.getKeyDown(k)) return true;
    return false;
}

// The nearest button from `from` in a direction (screen pixels, y down): nearness along the
// way counts once, the distance across it twice, so that a button straight ahead wins over a
// nearer one off to the side.
Button* nearestToward(const std::vector<Button*>& buttons, const Button& from, glm::vec2 dir) {
    const glm::vec2 c = from.screenRect().center();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : buttons) {
        if (b == &from) continue;
        const glm::vec2 v = b->screenRect().center() - c;
        const float along = glm::dot(v, dir);
        if (along <= 1.0f) continue;
        const float across = std::abs(v.x * dir.y - v.y * dir.x);
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

bool contains(const std::vector<Button*>& buttons, const Button* b) {
    return b && std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

// The focus where it is, else where it goes: the layer's default button, else one marked as
// the default, else the first.
Button* focusAmong(const std::vector<Button*>& buttons, Button* focused, const ModalLayer* top) {
    if (buttons.empty()) return nullptr;
    if (contains(buttons, focused)) return focused;
    if (top && contains(buttons, top->defaultButton.get())) return top->defaultButton.get();
    auto d = std::find_if(buttons.begin(), buttons.end(), [](Button* b) { return b->isDefault; });
    return d != buttons.end() ? *d : buttons.front();
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {}
UiSystem::~UiSystem() = default;

int UiSystem::layerOf(const GameObject& object) {
    const RectTransform* r = rootOf(object).getComponent<RectTransform>();
    return r ? r->sortOrder : 0;
}

const std::vector<GameObject*>& UiSystem::rootsInDrawingOrder() const {
    // Each root's layer read once; most frames have every root on one layer, left as made.
    std::vector<std::pair<int, GameObject*>> byLayer;
    bool oneLayer = true;
    for (const auto& o : world_.objects())
        if (!o->transform().parent() && !o->destroyRequested()) {
            byLayer.emplace_back(layerOf(*o), o.get());
            oneLayer = oneLayer && byLayer.front().first == byLayer.back().first;
        }
    if (!oneLayer)
        std::stable_sort(byLayer.begin(), byLayer.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    roots_.clear();
    for (auto& [layer, root] : byLayer) roots_.push_back(root);
    return roots_;
}

GameObject* UiSystem::topmostIn(glm::vec2 point, int aboveLayer) const {
    GameObject* best = nullptr;
    for (GameObject* root : rootsInDrawingOrder())
        if (layerOf(*root) > aboveLayer) topmostInTree(*root, point, best);
    return best;
}

GameObject* UiSystem::elementAt(glm::vec2 point) const {
    return topmostIn(point, std::numeric_limits<int>::min());
}

void UiSystem::layerChanged(Button* focus) {
    focused_ = focus;
}

bool UiSystem::inTopLayer(const GameObject& o) const {
    return world_.layers().reaches(o);
}

Button* UiSystem::buttonAt(glm::vec2 point) const {
    GameObject* hit = elementAt(point);
    // Under a modal layer nothing but the layer takes the pointer.
    if (hit && !inTopLayer(*hit)) return nullptr;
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
    if (const Button* b = object.getComponent<Button>(); b && b->viewCamera)
        return b->screenRect().center();
    return RectTransform::screenRectOf(object).center();
}

// [Focus] ------------------------------------------------------------------------------------

bool UiSystem::coveredAbove(const Button& b, int layer) const {
    return topmostIn(b.screenRect().center(), layer) != nullptr;
}

// Where an object comes in drawing order within its layer: its root's place in creation order,
// then its place among its siblings at each level down (a parent before its children).
std::vector<std::uint64_t> drawingPath(const GameObject& o) {
    std::vector<std::uint64_t> path;
    const Transform* t = &o.transform();
    for (; t->parent(); t = t->parent()) {
        const auto& siblings = t->parent()->children();
        path.push_back(static_cast<std::uint64_t>(std::find(siblings.begin(), siblings.end(), t) -
                                                  siblings.begin()));
    }
    path.push_back(t->gameObject().id());
    std::reverse(path.begin(), path.end());
    return path;
}

void UiSystem::addButton(Button& b) {
    live_.push_back(&b);
}

void UiSystem::removeButton(Button& b) {
    std::erase(live_, &b);
}

std::vector<Button*> UiSystem::navigableButtons() const {
    struct Candidate {
        Button* button;
        int layer;
        std::vector<std::uint64_t> path;
    };
    // Only the live buttons are looked at: a ride of a thousand objects has a handful.
    std::vector<Candidate> all;
    for (Button* b : live_) {
        const GameObject& o = b->gameObject();
        if (!b->navigable || b->destroyRequested() || o.destroyRequested() || !b->isInteractable())
            continue;
        if (!inTopLayer(o)) continue;
        if (CanvasGroup::effectiveAlpha(o) <= 0.0f) continue;
        const ScreenRect r = b->screenRect();
        if (!(r.width > 0.0f && r.height > 0.0f)) continue;
        all.push_back({b, layerOf(o), drawingPath(o)});
    }
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.path < b.path;
    });
    // From the top layer down, the first layer with a button that nothing above hides.
    std::vector<Button*> out;
    int layer = 0;
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!out.empty() && it->layer != layer) break;
        if (coveredAbove(*it->button, it->layer)) continue;
        layer = it->layer;
        out.push_back(it->button);
    }
    std::reverse(out.begin(), out.end());
    return out;
}

Button* UiSystem::focusedButton() const {
    return focusAmong(navigableButtons(), focused_.get(), world_.layers().top());
}

void UiSystem::setFocus(Button* button) {
    const auto buttons = navigableButtons();
    if (std::find(buttons.begin(), buttons.end(), button) != buttons.end()) focused_ = button;
}

// The button Back clicks: the layer's own cancel button, else one marked as a cancel button
// among those the focus goes among, else (with a modal layer open) any shown one of the layer.
Button* UiSystem::cancelButton(const std::vector<Button*>& buttons) const {
    const ModalLayer* top = world_.layers().top();
    if (top)
        if (Button* c = top->cancelButton.get();
            c && c->isInteractable() && inTopLayer(c->gameObject()))
            return c;
    auto cancel =
        std::find_if(buttons.begin(), buttons.end(), [](Button* b) { return b->isCancel; });
    if (cancel != buttons.end()) return *cancel;
    if (!top) return nullptr;
    for (Button* b : live_)
        if (b->isCancel && !b->destroyRequested() && b->isInteractable() &&
            CanvasGroup::effectiveAlpha(b->gameObject()) > 0.0f && inTopLayer(b->gameObject()))
            return b;
    return nullptr;
}

void UiSystem::navigate() {
    Input& in = world_.input();
    ModalLayer* top = world_.layers().top();
    // Keys that came with the layer were meant for what lay under it: they go nowhere.
    if (top && world_.time().unscaledTime - top->openedAt() < top->ignoreKeysFor) return;
    const std::vector<Button*> buttons = navigableButtons();
    focused_ = focusAmong(buttons, focused_.get(), top);

    if (in.backPressed()) {
        // The layer's own action first, where it has no cancel button of its own.
        const bool action = top && !top->cancelButton.get() && top->onCancel.hasSubscribers();
        if (Button* cancel = action ? nullptr : cancelButton(buttons)) {
            in.consumeKeyDown("escape");
            if (contains(buttons, cancel)) focused_ = cancel;
            cancel->click();
        } else if (top) {
            // The layer answers Back itself, or Back does nothing while it is up: never the
            // scene's back under it.
            in.consumeKeyDown("escape");
            top->onCancel.raise();
        } else {
            onBack.raise();
        }
        return;
    }
    Button* focus = focused_.get();
    if (!focus) return;

    const struct {
        const char* key;
        glm::vec2 dir;
    } moves[] = {{"up", {0, -1}}, {"down", {0, 1}}, {"left", {-1, 0}}, {"right", {1, 0}}};
    for (const auto& m : moves)
        if (in.getKeyDown(m.key)) {
            in.consumeKeyDown(m.key);
            if (Button* next = nearestToward(buttons, *focus, m.dir)) focused_ = focus = next;
        }
    if (in.getKeyDown("tab")) {
        in.consumeKeyDown("tab");
        const auto at = std::find(buttons.begin(), buttons.end(), focus) - buttons.begin();
        const auto n = static_cast<std::ptrdiff_t>(buttons.size());
        const bool back = in.getKey("lshift") || in.getKey("rshift");
        focused_ = focus = buttons[static_cast<std::size_t>((at + (back ? n - 1 : 1)) % n)];
    }
    if (anyKeyDown(in, {"enter", "space", "pad_a"})) {
        // A gamepad's A also holds "lshift", the ride's boost: that press is answered too.
        if (in.getKeyDown("pad_a")) in.consumeKeyDown("lshift");
        for (const char* k : {"enter", "space", "pad_a"}) in.consumeKeyDown(k);
        focus->click();
    }
}

void UiSystem::update() {
    Input& in = world_.input();
    const bool modal = !world_.layers().empty();
    const glm::vec2 at = in.pointerPosition();
    if (in.pointerDown()) {
        if (Button* held = pressed_.get()) held->pressed_ = false;
        pressed_.reset();
        Button* b = buttonAt(at);
        if (b && b->isInteractable()) {
            pressed_ = b;
            b->pressed_ = true;
            if (b->navigable) focused_ = b;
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
    navigate();
    // A layer open now, or one a click just closed: the rest of the frame is not theirs.
    if (modal || !world_.layers().empty()) world_.layers().claimForTop(in);
}

}  // namespace engine
