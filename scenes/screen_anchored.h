#pragma once
// Keeps an object in front of a camera at a point of the reference screen (1280x720 pixels from
// the top left), or behind a screen element's centre, whatever the window's shape: the
// interface camera's controls then stay where the screen elements around them are.
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/object.h"

class ScreenAnchored : public engine::Behaviour {
public:
    TILT_TYPE(ScreenAnchored)

    engine::Ref<engine::Camera> camera;
    glm::vec2 point{0.0f};                    // reference pixels
    engine::Ref<engine::GameObject> element;  // a screen element to sit behind, instead of point
    float depth = 10.0f;                      // world units in front of the camera

    void onEnable() override { place(); }
    void lateUpdate() override { place(); }

private:
    void place();
};
