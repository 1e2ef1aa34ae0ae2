#pragma once
// A half-line: where ray casts start and which way they go.
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    Ray() = default;
    Ray(const glm::vec3& from, const glm::vec3& dir)
        : origin(from),
          direction(glm::length(dir) > 0.0f ? glm::normalize(dir) : glm::vec3(0, 0, 1)) {}

    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
