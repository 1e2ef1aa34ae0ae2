// The primitive meshes: the sizes MeshRenderer's bounds promise, unit normals pointing out of
// the surface, and front faces that wind counter-clockwise for a viewer outside.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/mesh_renderer.h"
#include "engine/procedural_textures.h"
#include "engine/sdl/mesh_builder.h"

namespace {

using engine::MeshKind;

struct Case {
    MeshKind kind;
    const char* name;
    bool closed;       // every normal points away from the centre
    glm::vec3 facing;  // for flat meshes, the side they show
};

const Case kCases[] = {
    {MeshKind::Box, "box", true, {}},
    {MeshKind::Cylinder, "cylinder", true, {}},
    {MeshKind::Sphere, "sphere", true, {}},
    {MeshKind::Dome, "dome", true, {}},
    {MeshKind::Tube, "tube", true, {}},
    {MeshKind::Plane, "plane", false, {0, 1, 0}},
    {MeshKind::Quad, "quad", false, {0, 0, -1}},
    {MeshKind::SkyQuad, "sky quad", false, {0, 0, -1}},
};

}  // namespace

TEST(MeshBuilder, MeshesFitTheirBoundsWithOutwardNormalsAndFrontFacesOutside) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const engine::MeshData m = engine::buildMesh(c.kind);
        engine::MeshRenderer r;
        r.mesh = c.kind;
        const glm::vec3 lo = r.localBoundsMin(), hi = r.localBoundsMax();
        ASSERT_FALSE(m.indices.empty());
        ASSERT_EQ(m.indices.size() % 3, 0u);
        glm::vec3 seenLo(1e9f), seenHi(-1e9f);
        for (const auto& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
            EXPECT_GE(v.uv.x, -1e-5f);
            EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
            seenLo = glm::min(seenLo, v.position);
            seenHi = glm::max(seenHi, v.position);
            if (!c.closed) {
                EXPECT_EQ(v.normal, c.facing);
            }
        }
        // The mesh fills its bounds exactly.
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(seenLo[a], lo[a], 1e-4f) << "axis " << a;
            EXPECT_NEAR(seenHi[a], hi[a], 1e-4f) << "axis " << a;
        }
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const auto& a = m.vertices[m.indices[i]];
            const auto& b = m.vertices[m.indices[i + 1]];
            const auto& d = m.vertices[m.indices[i + 2]];
            const glm::vec3 cross = glm::cross(b.position - a.position, d.position - a.position);
            if (glm::length(cross) < 1e-7f) continue;  // the sphere's poles
            const glm::vec3 normal = glm::normalize(a.normal + b.normal + d.normal);
            // In a left-handed world, a triangle a viewer sees counter-clockwise has its
            // numeric cross product pointing toward that viewer's back: into the surface.
            EXPECT_LT(glm::dot(cross, normal), 0.0f) << "triangle " << i / 3;
            if (c.closed) {
                const glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
                EXPECT_GT(glm::dot(normal, centre), 0.0f) << "triangle " << i / 3;
            }
        }
    }
}

TEST(MeshBuilder, FarAwayRoundShapesHaveFewerTrianglesButTheSameSize) {
    using engine::MeshKind;
    for (MeshKind kind : {MeshKind::Sphere, MeshKind::Cylinder, MeshKind::Dome, MeshKind::Tube}) {
        const auto fine = engine::buildMesh(kind);
        const auto coarse = engine::buildCoarseMesh(kind);
        EXPECT_LE(coarse.indices.size() * 2, fine.indices.size());  // at most half
        float fineMax = 0, coarseMax = 0;
        for (auto& v : fine.vertices) fineMax = std::max(fineMax, v.position.x);
        for (auto& v : coarse.vertices) coarseMax = std::max(coarseMax, v.position.x);
        EXPECT_NEAR(coarseMax, fineMax, 1e-5f);
    }
    const auto box = engine::buildCoarseMesh(MeshKind::Box);
    EXPECT_EQ(box.indices.size(), engine::buildMesh(MeshKind::Box).indices.size());
}

// The sky quad stands in for the quad textured with the "sky" picture: colours interpolated
// between its rows must come within a few colour levels of the picture wherever the sky is
// seen (above the lowest tenth, which a backdrop keeps below the horizon), and only it of the
// shapes has colours of its own.
TEST(MeshBuilder, SkyQuadColoursFollowTheSkyPictureUpTheQuad) {
    const engine::MeshData m = engine::buildMesh(MeshKind::SkyQuad);
    ASSERT_EQ(m.colors.size(), m.vertices.size());
    const auto sky = *engine::makeProceduralTexture("sky");
    for (std::size_t i = 0; i < m.indices.size(); i += 3)
        for (int step = 0; step <= 8; ++step) {
            // Along an edge of the triangle, between its first two corners.
            const std::uint32_t a = m.indices[i], b = m.indices[i + 1 + (step % 2)];
            const float f = static_cast<float>(step) / 8.0f;
            const float v = glm::mix(m.vertices[a].uv.y, m.vertices[b].uv.y, f);
            if (v < 0.1f) continue;
            const glm::vec4 colour = glm::mix(m.colors[a], m.colors[b], f) * 255.0f;
            const int row =
                std::clamp(static_cast<int>((1.0f - v) * sky.height), 0, sky.height - 1);
            const auto texel = sky.at(0, row);
            SCOPED_TRACE(testing::Message() << "v " << v);
            // Two levels for the rows' straight steps, one for the texel's own change across
            // its 1/256 of the height and its rounding.
            EXPECT_NEAR(colour.r, texel.r, 3.0f);
            EXPECT_NEAR(colour.g, texel.g, 3.0f);
            EXPECT_NEAR(colour.b, texel.b, 3.0f);
            EXPECT_FLOAT_EQ(colour.a, 255.0f);
        }
    for (const Case& c : kCases) {
        if (c.kind != MeshKind::SkyQuad) {
            EXPECT_TRUE(engine::buildMesh(c.kind).colors.empty()) << c.name;
        }
    }
}
