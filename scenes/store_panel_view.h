#pragma once
// A 3D view inside a screen panel: keeps a camera's viewport on a screen element's rect, widens
// the camera's field so that a given area stays in view at any window shape, and lays focusable
// screen buttons over the 3D buttons they stand for, so keys and gamepads can reach them.
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/behaviour.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/object.h"

class StorePanelView : public engine::Behaviour {
public:
    TILT_TYPE(StorePanelView)

    // [Scene-set]
    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::GameObject> window;  // the screen element the view fills
    // Half the width and height, in world units at `distance` in front of the camera, that
    // must stay in view.
    glm::vec2 halfExtent{6.0f, 3.4f};
    float distance = 10.0f;
    // Each screen button and the 3D object it covers.
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Ref<engine::GameObject>>> covers;

    void start() override { fit(); }
    void lateUpdate() override { fit(); }

    void fit();
};
