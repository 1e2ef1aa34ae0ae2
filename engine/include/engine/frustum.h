#pragma once
// The six planes of a camera's view volume, for testing what it can see.
#include <array>

#include <glm/glm.hpp>

#include "engine/bounds.h"

namespace engine {

struct Frustum {
    // Each plane as (normal, d) with the inside where dot(normal, p) + d >= 0:
    // left, right, bottom, top, near, far.
    std::array<glm::vec4, 6> planes{};

    // From a projection times view matrix with depth in -1..1 (OpenGL clip space).
    static Frustum fromMatrix(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one plane; a box near a corner of the
    // volume may count as inside, which only costs a renderer drawn for nothing.
    bool intersects(const Bounds& b) const;
    bool contains(const glm::vec3& p) const;
};

}  // namespace engine
