/*
 * Converts points between reference pixels (y down from the top), fractions of the camera's own
 * viewport (y up, 0 to 1) and the world, and builds the matrices this needs. Everything starts
 * from the viewport rectangle clipped to the screen, so the aspect, the picking rays and the
 * projected points agree. View space is left-handed: z is the distance in front of the camera,
 * negative behind it.
 */
#include "engine/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

namespace {

float clamp01(float v) {
    // NaN and both infinities give 0, so a broken rectangle cannot spread into the matrices.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

Camera::~Camera() {
    if (system_) system_->removeCamera(*this);
}

void Camera::engineEnable() {
    if (!system_) world().cameras().addCamera(*this);
}

void Camera::engineDisable() {
    if (system_) system_->removeCamera(*this);
}

Camera* Camera::main() {
    World* w = World::tryGet();
    return w ? w->cameras().main() : nullptr;
}

ViewportRect Camera::pixelRectFraction() const {
    // Clips by edges, not by size: x -0.25 with width 1 runs from 0 to 0.75, so the width becomes
    // 0.75.
    const float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
    const float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

float Camera::aspect() const {
    const ViewportRect r = pixelRectFraction();
    const glm::vec2 screen =
        system_ ? system_->screenSize() : glm::vec2(kReferenceWidth, kReferenceHeight);
    // An empty rectangle would divide by zero, so the whole screen's shape stands in.
    if (r.width <= 0.0f || r.height <= 0.0f) return screen.x / screen.y;
    // The left half of a 1920 by 1080 screen gives 960 / 1080, about 0.89.
    return (r.width * screen.x) / (r.height * screen.y);
}

glm::mat4 Camera::projectionMatrix() const {
    // Scene values out of range are brought into it rather than producing a broken matrix.
    const float a = aspect();
    if (orthographic) {
        // The size is half the height: 5 at aspect 2 shows 10 units up and 20 across.
        const float size = std::max(std::abs(orthographicSize), 1e-4f);
        const float far = std::max(farClipPlane, nearClipPlane + 1e-3f);
        return glm::orthoLH_NO(-size * a, size * a, -size, size, nearClipPlane, far);
    }
    // Perspective needs a near plane above 0, while the orthographic branch takes it as set, even
    // negative. In both, far is kept beyond near, or the depth range would be zero.
    const float near = std::max(nearClipPlane, 1e-4f);
    const float far = std::max(farClipPlane, near + 1e-3f);
    const float fov = std::clamp(fieldOfView, 1e-3f, 179.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), a, near, far);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // The inverse of the camera's placement: move by minus its position, then turn back. Scale is
    // left out, so a scaled parent does not change the depths.
    return glm::mat4_cast(glm::conjugate(t.rotation())) *
           glm::translate(glm::mat4(1.0f), -t.position());
}

bool Camera::sees(const Bounds& b) const {
    const ViewportRect r = pixelRectFraction();
    // Needed because aspect() still gives an empty viewport a usable shape, and the frustum test
    // could then pass.
    if (r.width <= 0.0f || r.height <= 0.0f) return false;
    return frustum().intersects(b);
}

glm::vec2 Camera::screenToViewportPoint(const glm::vec2& screenPoint) const {
    const ViewportRect r = pixelRectFraction();
    // Flips y: pixel row 0 is the top of the screen, which is 1 here.
    const glm::vec2 onScreen(screenPoint.x / kReferenceWidth,
                             1.0f - screenPoint.y / kReferenceHeight);
    return {r.width > 0.0f ? (onScreen.x - r.x) / r.width : 0.0f,
            r.height > 0.0f ? (onScreen.y - r.y) / r.height : 0.0f};
}

glm::vec2 Camera::viewportToScreenPoint(const glm::vec2& viewportPoint) const {
    const ViewportRect r = pixelRectFraction();
    const glm::vec2 onScreen(r.x + viewportPoint.x * r.width, r.y + viewportPoint.y * r.height);
    return {onScreen.x * kReferenceWidth, (1.0f - onScreen.y) * kReferenceHeight};
}

Ray Camera::viewportPointToRay(const glm::vec2& viewportPoint) const {
    const glm::mat4 inv = glm::inverse(viewProjectionMatrix());
    const glm::vec2 ndc = viewportPoint * 2.0f - 1.0f;
    // Depth -1 is the near plane and 1 the far one, so the ray starts on the near plane, not at
    // the camera.
    const glm::vec4 n = inv * glm::vec4(ndc, -1.0f, 1.0f);
    const glm::vec4 f = inv * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 from = glm::vec3(n) / n.w;
    const glm::vec3 to = glm::vec3(f) / f.w;
    return Ray(from, to - from);
}

Ray Camera::screenPointToRay(const glm::vec2& screenPoint) const {
    return viewportPointToRay(screenToViewportPoint(screenPoint));
}

glm::vec3 Camera::worldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // In perspective w is 0 for a point level with the camera, which has no place on screen;
    // skipping the division keeps the result finite.
    const glm::vec2 ndc = clip.w != 0.0f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
    return {(ndc + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::worldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = worldToViewportPoint(world);
    return {viewportToScreenPoint(glm::vec2(v)), v.z};
}

glm::vec3 Camera::viewportToWorldPoint(const glm::vec3& viewportPoint) const {
    // Back through the (symmetric) projection: x and y grow with the distance in perspective.
    const glm::mat4 p = projectionMatrix();
    const glm::vec2 ndc = glm::vec2(viewportPoint) * 2.0f - 1.0f;
    const float z = viewportPoint.z;
    // With a 90 degree view at aspect 1, p[0][0] is 1, so the right edge (viewport x 1, ndc 1) at
    // distance 4 lies 4 units to the side. Orthographic views do not widen with distance.
    const float spread = orthographic ? 1.0f : z;
    const glm::vec3 view(ndc.x * spread / p[0][0], ndc.y * spread / p[1][1], z);
    const Transform& t = transform();
    return t.position() + t.rotation() * view;
}

glm::vec3 Camera::screenToWorldPoint(const glm::vec3& screenPoint) const {
    // Only x and y change space; z is a distance from the camera in both.
    return viewportToWorldPoint({screenToViewportPoint(glm::vec2(screenPoint)), screenPoint.z});
}

}  // namespace engine
