#pragma once
// A pressable screen element. A press on it followed by a release on it is a click; the screen
// element system (UiSystem) delivers them from the pointer, and from the keyboard and gamepad
// to the button that has the focus (see ui.h).
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/rect_transform.h"
#include "engine/ui_action.h"

namespace engine {

class Camera;
class UiSystem;

class Button : public Component {
public:
    TILT_TYPE(Button)
    Button() = default;
    ~Button() override;

    bool interactable = true;
    std::vector<UiAction> onClickActions;  // scene-set, run first
    Event<> onClick;                       // code listeners, run after the actions
    Event<> onPress;                       // the pointer went down on the button (hold controls)
    Event<> onRelease;                     // the pointer came up after such a press, wherever it is

    // [Keyboard and gamepad]
    // False for controls that are held rather than pressed (pedals) and for buttons over a
    // ride that the keys steer: the focus never goes there, so the keys stay the ride's.
    bool navigable = true;
    bool isDefault = false;  // takes the focus when its panel comes up (else the first one)
    bool isCancel = false;   // Escape (gamepad B) clicks it while its panel has the focus
    // For a control in the world in front of a camera (its collider is what a press hits): its
    // screen rect is what that camera shows of the collider, and the pointer reaches it by the
    // camera's ray casts, which its owner makes, so the screen elements let the pointer through.
    Ref<Camera> viewCamera;

    // Interactable, enabled, active, and no group above turns interaction off.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }
    ScreenRect screenRect() const;

    // A click as the pointer gives it (keyboard shortcuts, scripts). Does nothing and returns
    // false when the button is not interactable.
    bool click();

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class UiSystem;
    bool pressed_ = false;
    UiSystem* ui_ = nullptr;  // set while live
};

}  // namespace engine
