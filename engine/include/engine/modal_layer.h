#pragma once
// Makes its object a modal screen layer (see layer_stack.h): on the stack from the moment the
// object is shown to the moment it is hidden or destroyed.
//
//     auto* layer = panel->addComponent<engine::ModalLayer>();
//     layer->timeScaleHold = 0.0f;        // optional: the game stands still while it is open
//     layer->cancelButton = closeButton;  // optional: what Back clicks (else onCancel where it
//                                         // has a listener, else a shown button marked isCancel,
//                                         // else Back does nothing)
//     layer->defaultButton = okButton;    // optional: the focus when it opens (else a button
//                                         // marked isDefault, else its first)
//     panel->setActive(true);             // pushed: it takes the input, the focus and the clock
//     panel->setActive(false);            // removed: the focus goes back where it was
//
// What lies under it takes no input; to show it dimmed, give the layer a full-screen shade.
#include <optional>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace engine {

class Button;
class GameObject;
class LayerStack;

class ModalLayer : public Component {
public:
    TILT_TYPE(ModalLayer)
    ModalLayer() = default;
    ~ModalLayer() override;

    // Game time runs at most this fast while the layer is open; none: the layer leaves the
    // clock alone. Change it through setTimeScaleHold while open.
    std::optional<float> timeScaleHold;
    void setTimeScaleHold(std::optional<float> scale);

    Ref<Button> defaultButton;
    Ref<Button> cancelButton;
    // Back, where the layer names no cancelButton: its listeners come before the layer's
    // buttons marked isCancel.
    Event<> onCancel;
    // Keys pressed this soon after the layer opened (unscaled seconds) were meant for what was
    // under it: they are taken from everyone and do nothing.
    double ignoreKeysFor = 0;

    // The object's layer, added to it if it has none (open at once when the object is shown).
    static ModalLayer& of(GameObject& object);

    bool isOpen() const { return stack_ != nullptr; }
    double openedAt() const { return openedAt_; }

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class LayerStack;
    friend class UiSystem;
    LayerStack* stack_ = nullptr;  // set while open
    double openedAt_ = 0;
    int order_ = 0;           // its root's sort order when it opened
    Ref<Button> focusBelow_;  // the focus when it opened, given back when it closes
};

}  // namespace engine
