#pragma once
// Draws a primitive mesh with a material. Visibility is computed every frame (also headless)
// from the mesh's bounds and every enabled camera.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/bounds.h"
#include "engine/component.h"
#include "engine/material.h"

namespace engine {

// SkyQuad: the quad with the "sky" picture's gradient in its vertices' colours, from the horizon
// at its bottom edge to the zenith at its top (times the material's colour). Where it is merged
// (under a StaticBatchRoot) the window renderer draws it untextured, which looks the same as the
// quad textured with that picture at far less cost to a software rasteriser; drawn on its own,
// it takes the material's colour alone.
// Dome: the sphere's upper half (y from 0 up), open below, for a round shape sunk to at least
// its middle in the ground (a hill): what the ground hides is not drawn.
// Tube: the cylinder's side without its end caps, for one whose ends are hidden (a trunk that
// stands on the ground with its top in the crown).
enum class MeshKind { Box, Cylinder, Plane, Quad, Sphere, SkyQuad, Dome, Tube };
inline constexpr int kMeshKinds = static_cast<int>(MeshKind::Tube) + 1;  // Tube is the last

class MeshRenderer : public Component {
public:
    TILT_TYPE(MeshRenderer)
    MeshRenderer() { meshRenderer_ = true; }
    MeshRenderer(MeshKind kind, MaterialPtr material)
        : mesh(kind), sharedMaterial(std::move(material)) {
        meshRenderer_ = true;
    }

    MeshKind mesh = MeshKind::Box;
    MaterialPtr sharedMaterial;
    bool castShadows = false;

    // This renderer's own material: copies the shared one on first use, as a per-object
    // change (a colour tween, a scrolling offset) must not touch other objects.
    Material& material();

    // Unit-sized meshes centred on the origin, in local space: a box of 1x1x1, a cylinder (and a
    // tube) of diameter 1 and height 1 along y, a plane of 10x10 in xz, a quad (and a sky quad) of
    // 1x1 in xy, a dome of diameter 1 and height 0.5 on the xz plane.
    glm::vec3 localBoundsMin() const;
    glm::vec3 localBoundsMax() const;

    // Whether the cameras of the last visibility pass see it (false before its first pass).
    // Worked out at the first reading after a pass, where the renderer is then: the window
    // reads every flag right after the pass, and a headless run reads few or none.
    bool isVisible() const;
    // The local box in world space; remembered while the object's matrix and the mesh stay.
    const Bounds& worldBounds() const;

private:
    friend class CameraSystem;
    friend class GameObject;
    // The flag, and the pass it was worked out for: the pass leaves most flags to be worked
    // out here when asked.
    mutable bool visible_ = false;
    mutable std::uint32_t visiblePass_ = 0;
    mutable Bounds worldBounds_;
    mutable std::uint64_t boundsStamp_ = 0;
    mutable MeshKind boundsMesh_ = MeshKind::Box;
    bool ownsMaterial_ = false;
};

}  // namespace engine
