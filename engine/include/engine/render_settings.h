#pragma once
// The look of a scene as a whole: the ambient light, distance fog and the sky that cameras
// clearing to the skybox show. The renderer uses the first enabled one of the scene; without one
// it takes these defaults.
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class RenderSettings : public Component {
public:
    TILT_TYPE(RenderSettings)

    glm::vec3 ambientLight{0.42f, 0.44f, 0.5f};  // RGB added to every lit surface
    bool fog = false;
    glm::vec3 fogColor{0.77f, 0.86f, 0.93f};  // best matched to the sky's horizon
    float fogStartDistance = 40.0f;           // world units from the camera: fog begins
    float fogEndDistance = 220.0f;            // and is complete
    std::string skyTexture = "sky";           // a gradient: bottom row the horizon, top the zenith
};

}  // namespace engine
