/*
 * Gives a renderer a material of its own on demand, and caches its visibility and world bounds.
 * Visibility is worked out again when the camera system's pass_ changes, bounds when the
 * transform's stamp or the mesh kind does, so repeated queries in between cost only a comparison.
 */
#include "engine/mesh_renderer.h"

#include "engine/camera_system.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>();
    if (!ownsMaterial_) {
        // The first call copies the material, so that changes made through the returned reference
        // do not reach other renderers sharing the old one. Later calls return the same copy.
        sharedMaterial = std::make_shared<Material>(*sharedMaterial);
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

glm::vec3 MeshRenderer::localBoundsMin() const {
    switch (mesh) {
        case MeshKind::Plane:
            return {-5.0f, 0.0f, -5.0f};
        case MeshKind::Quad:
        case MeshKind::SkyQuad:
            return {-0.5f, -0.5f, 0.0f};
        case MeshKind::Dome:
            // A dome stands on y = 0; its top, 0.5, comes from the default case of localBoundsMax.
            return {-0.5f, 0.0f, -0.5f};
        default:
            return glm::vec3(-0.5f);
    }
}

glm::vec3 MeshRenderer::localBoundsMax() const {
    switch (mesh) {
        case MeshKind::Plane:
            return {5.0f, 0.0f, 5.0f};
        case MeshKind::Quad:
        case MeshKind::SkyQuad:
            return {0.5f, 0.5f, 0.0f};
        default:
            return glm::vec3(0.5f);
    }
}

bool MeshRenderer::isVisible() const {
    const CameraSystem& cameras = world().cameras();
    if (visiblePass_ != cameras.pass_) {
        visible_ = cameras.visibleNow(*this);
        visiblePass_ = cameras.pass_;
    }
    return visible_;
}

const Bounds& MeshRenderer::worldBounds() const {
    const Transform& t = transform();
    const std::uint64_t stamp = t.localToWorldStamp();
    // The mesh kind is compared too, since changing it alters the local box without moving the
    // transform.
    if (stamp != boundsStamp_ || mesh != boundsMesh_) {
        worldBounds_ = Bounds::transformed(t.localToWorldRef(), localBoundsMin(), localBoundsMax());
        boundsStamp_ = stamp;
        boundsMesh_ = mesh;
    }
    return worldBounds_;
}

}  // namespace engine
