#include "engine/sdl/mesh_builder.h"

#include <cmath>

#include "engine/procedural_textures.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Round shapes: smooth enough on screen, few vertices. The coarse set serves shapes that cover
// only a few dozen pixels, where the finer one's facets cannot be told apart.
constexpr int kSegments = 24;
constexpr int kStacks = 16;
constexpr int kCoarseSegments = 12;
constexpr int kCoarseStacks = 8;
// The sky quad's rows: few, as a software rasteriser shades every pixel along an edge once for
// each triangle beside it and cannot fill a tile that an edge crosses in one go, and closer
// together near the bottom where the gradient bends most. Linear steps between them stay
// within two colour levels of the gradient above the lowest tenth, about three below it.
constexpr int kSkyRows = 4;

void addQuad(MeshData& m, const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
             const MeshVertex& d) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A flat face: `u` points to the right and `v` up as a viewer outside sees it, so that
// cross(u, v) = -n in the numbers of a left-handed world.
void addFace(MeshData& m, glm::vec3 center, glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    addQuad(m, {center - u - v, n, {0, 0}}, {center + u - v, n, {1, 0}},
            {center + u + v, n, {1, 1}}, {center - u + v, n, {0, 1}});
}

MeshData box() {
    MeshData m;
    const float h = 0.5f;
    addFace(m, {h, 0, 0}, {1, 0, 0}, {0, 0, h}, {0, h, 0});
    addFace(m, {-h, 0, 0}, {-1, 0, 0}, {0, 0, -h}, {0, h, 0});
    addFace(m, {0, 0, h}, {0, 0, 1}, {-h, 0, 0}, {0, h, 0});
    addFace(m, {0, 0, -h}, {0, 0, -1}, {h, 0, 0}, {0, h, 0});
    addFace(m, {0, h, 0}, {0, 1, 0}, {h, 0, 0}, {0, 0, h});
    addFace(m, {0, -h, 0}, {0, -1, 0}, {h, 0, 0}, {0, 0, -h});
    return m;
}

MeshData plane() {
    MeshData m;
    addFace(m, {0, 0, 0}, {0, 1, 0}, {5, 0, 0}, {0, 0, 5});
    return m;
}

MeshData quad() {
    MeshData m;
    addFace(m, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
    return m;
}

// Rows across the quad, each vertex coloured by the sky's gradient at its height, so that
// colours interpolated between the rows draw what the "sky" picture would without reading it.
MeshData skyQuad() {
    MeshData m;
    const glm::vec3 n{0, 0, -1};
    for (int j = 0; j <= kSkyRows; ++j) {
        const float step = static_cast<float>(j) / kSkyRows;
        const float v = step * step;
        m.vertices.push_back({{-0.5f, v - 0.5f, 0}, n, {0, v}});
        m.vertices.push_back({{0.5f, v - 0.5f, 0}, n, {1, v}});
        const glm::vec4 colour(skyGradient(v), 1.0f);
        m.colors.insert(m.colors.end(), {colour, colour});
    }
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kSkyRows); ++j) {
        const std::uint32_t a = 2 * j, b = a + 1, c = a + 3, d = a + 2;  // as addFace winds them
        m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    }
    return m;
}

MeshData cylinder(int segments, bool caps = true) {
    MeshData m;
    const float r = 0.5f, h = 0.5f;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        const glm::vec3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
        const float u0 = static_cast<float>(i) / segments,
                    u1 = static_cast<float>(i + 1) / segments;
        addQuad(m, {n0 * r + glm::vec3(0, -h, 0), n0, {u0, 0}},
                {n1 * r + glm::vec3(0, -h, 0), n1, {u1, 0}},
                {n1 * r + glm::vec3(0, h, 0), n1, {u1, 1}},
                {n0 * r + glm::vec3(0, h, 0), n0, {u0, 1}});
    }
    // Caps as fans around their centres.
    for (int side = 0; caps && side < 2; ++side) {
        const float y = side == 0 ? h : -h;
        const glm::vec3 n{0, side == 0 ? 1.0f : -1.0f, 0};
        const auto center = static_cast<std::uint32_t>(m.vertices.size());
        m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
        for (int i = 0; i <= segments; ++i) {
            const float a = 2 * kPi * i / segments;
            const float c = std::cos(a), s = std::sin(a);
            m.vertices.push_back({{c * r, y, s * r}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s * n.y}});
        }
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            if (side == 0)
                m.indices.insert(m.indices.end(), {center, center + 1 + i, center + 2 + i});
            else
                m.indices.insert(m.indices.end(), {center, center + 2 + i, center + 1 + i});
        }
    }
    return m;
}

// The sphere from the stack `first` (0: the south pole) up; a dome starts at the equator with
// the very vertices the whole sphere has there, so the two look the same above it.
MeshData sphere(int segments, int stacks, int first = 0) {
    MeshData m;
    const float r = 0.5f;
    for (int j = first; j <= stacks; ++j) {
        const float phi = -kPi / 2 + kPi * j / stacks;
        for (int i = 0; i <= segments; ++i) {
            const float theta = 2 * kPi * i / segments;
            const glm::vec3 n{std::cos(phi) * std::cos(theta), std::sin(phi),
                              std::cos(phi) * std::sin(theta)};
            m.vertices.push_back(
                {n * r, n, {static_cast<float>(i) / segments, static_cast<float>(j) / stacks}});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(stacks - first); ++j)
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(segments); ++i) {
            const std::uint32_t p0 = j * row + i, p1 = p0 + 1, p2 = p1 + row, p3 = p0 + row;
            m.indices.insert(m.indices.end(), {p0, p1, p2, p0, p2, p3});
        }
    return m;
}

}  // namespace

MeshData buildMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Box:
            return box();
        case MeshKind::Cylinder:
            return cylinder(kSegments);
        case MeshKind::Plane:
            return plane();
        case MeshKind::Quad:
            return quad();
        case MeshKind::Sphere:
            return sphere(kSegments, kStacks);
        case MeshKind::SkyQuad:
            return skyQuad();
        case MeshKind::Dome:
            return sphere(kSegments, kStacks, kStacks / 2);
        case MeshKind::Tube:
            return cylinder(kSegments, false);
    }
    return box();
}

MeshData buildCoarseMesh(MeshKind kind) {
    switch (kind) {
        case MeshKind::Cylinder:
            return cylinder(kCoarseSegments);
        case MeshKind::Sphere:
            return sphere(kCoarseSegments, kCoarseStacks);
        case MeshKind::Dome:
            return sphere(kCoarseSegments, kCoarseStacks, kCoarseStacks / 2);
        case MeshKind::Tube:
            return cylinder(kCoarseSegments, false);
        default:
            return buildMesh(kind);
    }
}

}  // namespace engine
