/*
 * Keeps a modal layer on its world's stack while it is enabled; a non-null stack_ marks it as
 * stacked, which guards against a second push or removal.
 */
#include "engine/modal_layer.h"

#include "engine/game_object.h"
#include "engine/layer_stack.h"
#include "engine/world.h"

namespace engine {

ModalLayer::~ModalLayer() {
    // The stack holds a plain pointer, which must not outlive the layer.
    if (stack_) stack_->remove(*this);
}

ModalLayer& ModalLayer::of(GameObject& object) {
    if (auto* layer = object.getComponent<ModalLayer>()) return *layer;
    return *object.addComponent<ModalLayer>();
}

void ModalLayer::setTimeScaleHold(std::optional<float> scale) {
    timeScaleHold = scale;
    if (stack_) stack_->holdChanged();
}

void ModalLayer::engineEnable() {
    if (!stack_) world().layers().push(*this);
}

void ModalLayer::engineDisable() {
    if (stack_) stack_->remove(*this);
}

}  // namespace engine
