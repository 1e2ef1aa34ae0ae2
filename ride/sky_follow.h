#pragma once
// Keeps the sky (or any backdrop) level with its target along the road; after the run ends it
// stays where it is.
#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/game_object.h"
#include "engine/object.h"

class skyFollow : public engine::Behaviour {
public:
    TILT_TYPE(skyFollow)

    engine::Ref<engine::GameObject> targetTrans;
    glm::vec3 offset{0.0f};  // x and z are added to the target's; y is the backdrop's height

    void lateUpdate() override;
};
