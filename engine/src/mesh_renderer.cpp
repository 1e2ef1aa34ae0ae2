#include "engine/mesh_renderer.h"

#include "engine/transform.h"

namespace engine {

Material& MeshRenderer::material() {
    if (!sharedMaterial) sharedMaterial = std::make_shared<Material>();
    if (!ownsMaterial_) {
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
            return {-0.5f, -0.5f, 0.0f};
        default:
            return glm::vec3(-0.5f);
    }
}

glm::vec3 MeshRenderer::localBoundsMax() const {
    switch (mesh) {
        case MeshKind::Plane:
            return {5.0f, 0.0f, 5.0f};
        case MeshKind::Quad:
            return {0.5f, 0.5f, 0.0f};
        default:
            return glm::vec3(0.5f);
    }
}

const Bounds& MeshRenderer::worldBounds() const {
    const Transform& t = transform();
    const std::uint64_t stamp = t.localToWorldStamp();
    if (stamp != boundsStamp_ || mesh != boundsMesh_) {
        worldBounds_ = Bounds::transformed(t.localToWorldRef(), localBoundsMin(), localBoundsMax());
        boundsStamp_ = stamp;
        boundsMesh_ = mesh;
    }
    return worldBounds_;
}

}  // namespace engine
