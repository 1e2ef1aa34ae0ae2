#pragma once
// A group of screen elements: an opacity and an input switch for everything below the object.
// Groups nest: the drawn opacity is the product of every group above an element, and any group
// above that is not interactable turns off the buttons below it.
#include "engine/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    TILT_TYPE(CanvasGroup)

    // Opacity, kept within 0..1 (a fade that goes on adding stays at 1).
    float alpha() const { return alpha_; }
    void setAlpha(float a);

    bool interactable = true;    // false: buttons below do not react
    bool blocksRaycasts = true;  // false: elements below let the pointer through

    // Over this object and its ancestors; disabled groups count for nothing.
    static float effectiveAlpha(const GameObject& object);
    static bool allowsInteraction(const GameObject& object);
    static bool allowsRaycasts(const GameObject& object);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
