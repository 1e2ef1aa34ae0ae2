#pragma once
// Cameras: what part of the world a view shows, and the conversions between screen points and
// world points. Views look along their object's +z with +y up and +x to the right
// (left-handed); screen points are reference pixels of a 1280x720 screen from its top left.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/bounds.h"
#include "engine/camera_system.h"
#include "engine/component.h"
#include "engine/frustum.h"
#include "engine/object.h"
#include "engine/ray.h"

namespace engine {

class GameObject;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A part of the screen, as fractions of its width and height from the bottom left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
public:
    TILT_TYPE(Camera)
    Camera() = default;
    ~Camera() override;

    float fieldOfView = 60.0f;   // vertical, degrees (perspective)
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;            // half the view's height, world units (orthographic)
    float depth = 0;                          // drawing order: lower first, higher on top
    ViewportRect rect;                        // part of the screen drawn to; clamped to the screen
    std::uint32_t cullingMask = 0xFFFFFFFFu;  // bit n shows objects of layer n
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // A screen element this view belongs to (a 3D view inside a menu panel): the view is drawn
    // when the screen pass reaches that element, so the screen elements drawn before it lie
    // below the view and the later ones above it. Empty (or gone): drawn with the other
    // cameras, before every screen element.
    Ref<GameObject> screenHost;

    // The first enabled camera tagged "MainCamera" in the current world, or none.
    static Camera* main();

    bool drawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u;
    }
    // The viewport clamped to the screen; empty when nothing of it is on the screen.
    ViewportRect pixelRectFraction() const;
    // Width over height of the viewport on the screen.
    float aspect() const;

    glm::mat4 projectionMatrix() const;
    // The inverse of the camera's world placement, without its scale.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }
    Frustum frustum() const { return Frustum::fromMatrix(viewProjectionMatrix()); }
    // False for a camera whose viewport is empty.
    bool sees(const Bounds& b) const;

    // Viewport points: (0,0) bottom left to (1,1) top right of this camera's viewport.
    // Screen points: reference pixels from the top left of the screen; z is the distance in
    // front of the camera along its view direction, in world units.
    Ray viewportPointToRay(const glm::vec2& viewportPoint) const;
    Ray screenPointToRay(const glm::vec2& screenPoint) const;
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 viewportToWorldPoint(const glm::vec3& viewportPoint) const;
    glm::vec3 screenToWorldPoint(const glm::vec3& screenPoint) const;
    glm::vec2 screenToViewportPoint(const glm::vec2& screenPoint) const;
    glm::vec2 viewportToScreenPoint(const glm::vec2& viewportPoint) const;

protected:
    void engineEnable() override;
    void engineDisable() override;

private:
    friend class CameraSystem;
    CameraSystem* system_ = nullptr;  // set while enabled
};

}  // namespace engine
