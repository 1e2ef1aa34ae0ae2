#pragma once
// The gameplay camera: follows the bike along the road from the fixed side and height of the
// current mode, cycles through the modes (mode 1 is the first-person view from the bike), and
// glides to a stop when the run ends. It runs after the frame's other updates.
#include <vector>

#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class BIKECamera : public engine::Behaviour {
public:
    TILT_TYPE(BIKECamera)
    BIKECamera();

    // [Scene-set]
    engine::Ref<engine::GameObject> targetTrans;  // the bike
    std::vector<glm::vec3> OffectTypes;   // per mode: fixed x, fixed y, z distance from the bike
    std::vector<glm::vec3> camRotations;  // per mode: world rotation, Euler degrees

    // [Run state]
    glm::vec3 offset{0.0f};
    int camIndex = 0;
    bool isInnerCamera = false;
    float speed = 0.2f;  // drift after the run ends, units per frame
    bool justOnce = false;

    static inline engine::Ref<BIKECamera> Static;  // the camera that started last

    void start() override;
    void lateUpdate() override;

    void ChangeCamera();
    void disableScript();
};
