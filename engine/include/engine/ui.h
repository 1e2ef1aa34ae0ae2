#pragma once
// Screen elements: finding what the pointer is on and turning presses into button clicks.
//
// Elements are drawn in hierarchy order: roots in creation order, each object before its
// children, children in sibling order; what comes later is on top. The pointer goes to the
// topmost element that catches it (a Graphic with raycastTarget, or a Button), and from there
// to the nearest enabled Button on that object or above it. Groups that do not block raycasts
// let the pointer through. A non-interactable button still catches the pointer, so a greyed-out
// button never lets a tap through to what lies behind it.
#include <glm/glm.hpp>
#include <optional>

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
    // then a release on the same button is a click.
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

private:
    World& world_;
    Ref<Button> pressed_;
};

}  // namespace engine
