#pragma once
// Keeps an object in front of a camera at a point of the screen's layout (an anchor on the
// screen and an offset from it, as screen elements are placed), or behind a screen element's
// centre, and sizes it with the layout, whatever the window's shape: the interface camera's
// controls then stay where the screen elements around them are, in the same proportions.
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/object.h"

class ScreenAnchored : public engine::Behaviour {
public:
    TILT_TYPE(ScreenAnchored)

    engine::Ref<engine::Camera> camera;
    glm::vec2 anchor{0.0f};  // fraction of the screen, (0, 0) its top left
    glm::vec2 offset{0.0f};  // from the anchor, reference pixels at the layout's scale
    engine::Ref<engine::GameObject> element;  // a screen element to sit behind, instead
    float depth = 10.0f;                      // world units in front of the camera
    // The object's scale on a screen of the reference shape; the layout scales it from there
    // (an orthographic camera's view grows with the window's height, the layout by its factor).
    glm::vec2 referenceScale{1.0f};

    void onEnable() override { place(); }
    void lateUpdate() override { place(); }

private:
    void place();
};
