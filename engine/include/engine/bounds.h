#pragma once
// An axis-aligned box in world space: what colliders report and cameras test against.
#include <glm/glm.hpp>

namespace engine {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};  // half the size on each axis, never negative

    static Bounds fromMinMax(const glm::vec3& lo, const glm::vec3& hi) {
        return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
    }
    // The box that holds the local box [lo, hi] after `localToWorld` (rotation, scale, shear).
    static Bounds transformed(const glm::mat4& localToWorld, const glm::vec3& lo,
                              const glm::vec3& hi) {
        const glm::vec3 c = (lo + hi) * 0.5f;
        const glm::vec3 e = (hi - lo) * 0.5f;
        const glm::mat3 m(localToWorld);
        const glm::mat3 a(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
        return {glm::vec3(localToWorld * glm::vec4(c, 1.0f)), a * e};
    }

    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.0f; }

    bool contains(const glm::vec3& p) const {
        const glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    bool intersects(const Bounds& o) const {
        const glm::vec3 d = glm::abs(o.center - center);
        const glm::vec3 r = extents + o.extents;
        return d.x <= r.x && d.y <= r.y && d.z <= r.z;
    }
};

}  // namespace engine
