#pragma once
// Every enabled camera, and the visibility of renderers, computed every frame (also headless).
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/frustum.h"
#include "engine/object.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class MeshRenderer;
class World;

class CameraSystem {
public:
    explicit CameraSystem(World& world);
    ~CameraSystem();
    CameraSystem(const CameraSystem&) = delete;
    CameraSystem& operator=(const CameraSystem&) = delete;

    // Marks every renderer of an active object visible when some enabled camera whose culling
    // mask holds the object's layer has the renderer's world bounds in its view, and invisible
    // otherwise (renderers that are disabled or on inactive objects are never visible). An
    // object is in view while any renderer of its own or of its descendants is visible, so a
    // vehicle built of parts stays in view while any part shows. An active object that was in
    // view in the last pass and is not now hears onBecameInvisible once, on each of its
    // behaviours (disabled ones too, as with contacts), after the pass. Objects that are
    // inactive or being destroyed hear nothing.
    //
    // Only objects with a behaviour that handles onBecameInvisible are followed from pass to
    // pass (from the first pass after that behaviour is added); a renderer's own flag is worked
    // out when MeshRenderer::isVisible asks, from the cameras of the last pass, so a run with
    // nothing drawn does not test the many renderers nobody asks about.
    void updateVisibility();

    // The first enabled camera whose object's tag is "MainCamera", or none.
    Camera* main() const;
    // Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& cameras() const { return cameras_; }
    // Enabled cameras in drawing order: lowest depth first, ties in enabling order.
    std::vector<Camera*> camerasByDepth() const;

    // The size in pixels of the screen that cameras draw to; aspect ratios come from it.
    // Screen points are always given in reference pixels (1280x720), whatever this size is.
    glm::vec2 screenSize() const { return screenSize_; }
    void setScreenSize(glm::vec2 pixels);

private:
    friend class Camera;
    friend class GameObject;
    friend class MeshRenderer;
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    // Follows this object's visibility from the next pass on.
    void watch(GameObject& o);
    // The renderer's flag against the cameras of the last pass; `seen` leaves out whether its
    // object is active (the pass walks active objects only).
    bool visibleNow(const MeshRenderer& r) const;
    bool seen(const MeshRenderer& r) const;
    // Whether a renderer of `o` (active) or of its active descendants is visible; the flags of
    // the renderers looked at are set on the way.
    bool inView(GameObject& o);

    World& world_;
    std::vector<Camera*> cameras_;
    glm::vec2 screenSize_;
    struct View {
        Frustum frustum;
        std::uint32_t mask;
    };
    std::vector<View> views_;  // the cameras of the last pass
    // The objects followed, by object id, and whether each was in view at the last pass.
    struct Watched {
        std::uint64_t id;
        Ref<GameObject> object;
        bool inView;
    };
    std::vector<Watched> watched_;
    std::vector<Ref<GameObject>> leaving_;
    std::uint32_t pass_ = 0;  // numbers the passes
};

}  // namespace engine
