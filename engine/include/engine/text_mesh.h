#pragma once
// Text placed in the world (a 3D text), drawn facing along the object's forward axis.
#include <glm/glm.hpp>
#include <string>

#include "engine/component.h"
#include "engine/screen_text.h"

namespace engine {

class TextMesh : public Component {
public:
    TILT_TYPE(TextMesh)

    std::string text;
    glm::vec4 color{1.0f};       // RGBA, 0..1
    float characterSize = 1.0f;  // world units of a line's height at fontSize 10
    float fontSize = 10.0f;
    std::string font = "DejaVu Sans";
    TextAlignment anchor =
        TextAlignment::MiddleCenter;  // which point of the text sits at the object
};

}  // namespace engine
