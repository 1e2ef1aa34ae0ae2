/*
 * Derives six inward-facing planes from a view-projection matrix and tests boxes and points
 * against them.
 */
#include "engine/frustum.h"

namespace engine {

Frustum Frustum::fromMatrix(const glm::mat4& m) {
    // glm indexes by column first, so a row takes one element from each column.
    auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum f;
    f.planes = {w + x, w - x, w + y, w - y, w + z, w - z};
    for (glm::vec4& p : f.planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
    return f;
}

bool Frustum::intersects(const Bounds& b) const {
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        // How far the box extends along the normal. Only a box wholly behind one plane is
        // rejected, so one just outside a corner may pass.
        const float reach = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
    }
    return true;
}

bool Frustum::contains(const glm::vec3& point) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), point) + p.w < 0.0f) return false;
    return true;
}

}  // namespace engine
