#pragma once
// Screen elements: finding what the pointer is on, turning presses into button clicks, and the
// keyboard and gamepad focus.
//
// Drawing order: roots by the sort order of their RectTransform (none counts as 0; higher is
// drawn later, so on top), roots of one sort order in creation order, each object before its
// children, children in sibling order; what comes later is on top. The pointer goes to the
// topmost element that catches it (a Graphic with raycastTarget, or a Button), and from there
// to the nearest enabled Button on that object or above it. Groups that do not block raycasts
// let the pointer through. A non-interactable button still catches the pointer, so a greyed-out
// button never lets a tap through to what lies behind it.
//
// Navigation: the focus goes among the navigable buttons of the top modal layer while one is
// open (layer_stack.h), else of the topmost sort-order layer that has any: interactable, shown
// (a drawn opacity above 0), and not under an element of a higher layer that catches the
// pointer. So a dialogue keeps the focus inside it, and a ride whose buttons are all held
// controls (not navigable) keeps its keys. While there are such buttons:
//   - the focus is on one of them (the layer's default one, else the first in drawing order)
//     and drawn as an outline;
//   - the arrows (a gamepad's D-pad) move it to the nearest button that way, Tab to the next in
//     drawing order and Shift-Tab back, both round;
//   - Enter, Space or a gamepad's A click the focused button;
// and Escape (gamepad B) clicks the layer's cancel button if it has one shown, else the modal
// layer's onCancel; with no modal layer open it raises onBack for the scene and is left for
// the scene's back behaviours. Keys the focus answered are consumed for the rest of the frame.
//
// While a modal layer is open only its own elements take the pointer (a press elsewhere goes
// nowhere), and after this pass the rest of the frame sees none of the frame's presses.
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"

namespace engine {

class World;
class GameObject;
class Button;

class UiSystem {
public:
    explicit UiSystem(World& world);
    ~UiSystem();

    // Runs after input and before the behaviours' update: a press on an interactable button
    // then a release on the same button is a click; then the keys of the focus.
    void update();

    // The topmost element that catches the pointer at a reference-pixel point, if any.
    GameObject* elementAt(glm::vec2 point) const;
    // The button a press at that point goes to (interactable or not), if any.
    Button* buttonAt(glm::vec2 point) const;
    // The centre of a screen element in reference pixels, where a tap on it lands; empty for
    // inactive objects and objects that are not screen elements.
    std::optional<glm::vec2> screenPointOf(const GameObject& object) const;

    // The button the pointer went down on and has not come up from yet.
    Button* pressedButton() const;

    // The live roots in drawing order (see the top); valid until objects are made or destroyed.
    const std::vector<GameObject*>& rootsInDrawingOrder() const;
    // The sort order of an object's root, its layer.
    static int layerOf(const GameObject& object);

    // [Focus]
    // The buttons the focus goes among now, in drawing order; empty when no panel is up.
    std::vector<Button*> navigableButtons() const;
    // The focused button, while it is one of those.
    Button* focusedButton() const;
    // Moves the focus to a button (one of those; others are ignored).
    void setFocus(Button* button);

    // Escape or a gamepad's B that no cancel button took.
    Event<> onBack;

private:
    friend class Button;
    friend class LayerStack;
    // The top modal layer changed: the focus goes to `focus` (the one the closed layer found),
    // or to the new top's default.
    void layerChanged(Button* focus);
    bool inTopLayer(const GameObject& o) const;
    Button* cancelButton(const std::vector<Button*>& buttons) const;
    void addButton(Button& b);
    void removeButton(Button& b);
    void navigate();
    bool coveredAbove(const Button& b, int layer) const;
    GameObject* topmostIn(glm::vec2 point, int aboveLayer) const;

    World& world_;
    Ref<Button> pressed_;
    Ref<Button> focused_;
    mutable std::vector<GameObject*> roots_;
    std::vector<Button*> live_;  // enabled buttons of active objects, in no order
};

}  // namespace engine
