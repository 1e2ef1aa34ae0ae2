#pragma once
// The primitive meshes, made in code: the unit shapes MeshRenderer names, in local space.
// Front faces wind counter-clockwise as a viewer outside sees them (the left-handed world seen
// through a camera looking along its +z), so back faces can be culled.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/mesh_renderer.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;  // unit length, pointing out of the surface
    glm::vec2 uv;      // 0..1 across each face, u to the viewer's right, v up
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles
    // The vertices' own colours (times the material's), one for each vertex; most shapes have
    // none and take the material's colour alone.
    std::vector<glm::vec4> colors;
};

// A box of 1x1x1, a cylinder of diameter 1 and height 1 along y, a 10x10 plane in xz facing
// +y, a 1x1 quad in xy facing -z (towards a camera looking along +z), a sphere of diameter 1;
// the sky quad is that quad cut into rows, with colours; the dome is the sphere's upper half and
// the tube the cylinder without its caps.
MeshData buildMesh(MeshKind kind);
// The same shape with fewer facets, for drawing it small: round shapes get half the segments
// (and stacks), domes and tubes too; flat shapes are as buildMesh makes them.
MeshData buildCoarseMesh(MeshKind kind);

}  // namespace engine
