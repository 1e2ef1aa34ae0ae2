#include "engine/layer_stack.h"

#include <algorithm>
#include <sstream>

#include "engine/assert.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/modal_layer.h"
#include "engine/transform.h"
#include "engine/ui.h"
#include "engine/world.h"

namespace engine {

namespace {

bool within(const GameObject& object, const GameObject& root) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

std::string scaleText(float s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

}  // namespace

LayerStack::LayerStack(World& world) : world_(world) {}
LayerStack::~LayerStack() {
    for (ModalLayer* l : layers_) l->stack_ = nullptr;
}

bool LayerStack::reaches(const GameObject& object) const {
    const ModalLayer* t = top();
    return !t || within(object, t->gameObject());
}

const Input& LayerStack::input(const GameObject& reader) const {
    if (!layers_.empty() && reaches(reader)) return topInput_;
    return world_.input();
}

LayerStack::HoldId LayerStack::hold(float scale, std::string who) {
    const HoldId id = nextHold_++;
    holds_.push_back({id, scale < 0 ? 0.0f : scale, std::move(who)});
    apply();
    return id;
}

void LayerStack::release(HoldId id) {
    const auto before = holds_.size();
    std::erase_if(holds_, [id](const Hold& h) { return h.id == id; });
    if (holds_.size() != before) apply();
}

void LayerStack::setBaseTimeScale(float scale) {
    base_ = scale < 0 ? 0.0f : scale;
    apply();
}

float LayerStack::timeScale() const {
    float s = base_;
    for (const Hold& h : holds_) s = std::min(s, h.scale);
    for (const ModalLayer* l : layers_)
        if (l->timeScaleHold) s = std::min(s, std::max(*l->timeScaleHold, 0.0f));
    return s;
}

std::vector<std::string> LayerStack::holders() const {
    std::vector<std::string> out;
    for (const ModalLayer* l : layers_)
        out.push_back(l->gameObject().name +
                      (l->timeScaleHold ? "=" + scaleText(*l->timeScaleHold) : std::string()));
    for (const Hold& h : holds_) out.push_back(h.who + "=" + scaleText(h.scale));
    return out;
}

void LayerStack::apply() {
    world_.time().timeScale = timeScale();
}

void LayerStack::push(ModalLayer& layer) {
    TILTRIDE_ASSERT(!layer.stack_, "a modal layer pushed twice");
    layer.stack_ = this;
    layer.openedAt_ = world_.time().unscaledTime;
    // The stack keeps the drawing order: a layer goes over those of its sort order and below
    // those drawn above it (a panel opened under a prompt stays under it).
    layer.order_ = UiSystem::layerOf(layer.gameObject());
    auto at = layers_.end();
    while (at != layers_.begin() && (*(at - 1))->order_ > layer.order_) --at;
    const bool onTop = at == layers_.end();
    // The focus it finds is the one to give back; its own default takes over. That is the
    // button last focused, not what `focusedButton` says now: the layer is shown already, and
    // its cover hides the button (the one just clicked to open it, say) from the focus. Closing
    // gives it back only if it can take the focus then.
    if (onTop) layer.focusBelow_ = world_.ui().focused_;
    layers_.insert(at, &layer);
    if (onTop) world_.ui().layerChanged(nullptr);
    apply();
}

void LayerStack::remove(ModalLayer& layer) {
    auto it = std::find(layers_.begin(), layers_.end(), &layer);
    layer.stack_ = nullptr;
    if (it == layers_.end()) return;
    const bool wasTop = it + 1 == layers_.end();
    layers_.erase(it);
    if (wasTop) world_.ui().layerChanged(layer.focusBelow_.get());
    apply();
}

void LayerStack::holdChanged() {
    apply();
}

void LayerStack::claimForTop(Input& in) {
    topInput_.copyFrame(in);
    in.claimPresses();
}

}  // namespace engine
