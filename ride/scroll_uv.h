#pragma once
// Scrolls one texture of a material: its offset grows by a rate every second (not wrapped).
#include <string>

#include <glm/glm.hpp>

#include "engine/behaviour.h"
#include "engine/material.h"

class scrollUv : public engine::Behaviour {
public:
    TILT_TYPE(scrollUv)

    glm::vec2 uvAnimationRate{1.0f, 0.0f};  // offset change per second
    std::string textureName = "_MainTex";
    engine::MaterialPtr mat;  // the renderer's own material when the scene leaves it empty
    glm::vec2 uvOffset{0.0f};

    void start() override;
    void lateUpdate() override;
};
