#pragma once
// Scrolls two textures of its renderer's material; the offsets advance all the time and are
// applied while the renderer is enabled. With both names equal the second offset shows.
#include <string>

#include <glm/glm.hpp>

#include "engine/behaviour.h"

class uvscro : public engine::Behaviour {
public:
    TILT_TYPE(uvscro)

    int materialIndex = 0;  // renderers carry one material: index 0
    glm::vec2 uvAnimationRate{1.0f, 0.0f};
    glm::vec2 uvAnimationRate2{1.0f, 0.0f};
    std::string textureName = "_MainTex";
    std::string textureName2 = "_MainTex";
    glm::vec2 uvOffset{0.0f};
    glm::vec2 uvOffset2{0.0f};

    void lateUpdate() override;
};
