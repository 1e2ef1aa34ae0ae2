#pragma once
// A directional light (the sun): it shines along its object's forward axis. The renderer uses
// the first enabled one of the scene; a scene without one is lit by a default sun from above
// and behind the viewer, so that content is never drawn black.
#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class Light : public Component {
public:
    TILT_TYPE(Light)

    glm::vec3 color{1.0f, 0.96f, 0.9f};  // RGB, 0..1
    float intensity = 1.0f;              // multiplies the colour
};

}  // namespace engine
