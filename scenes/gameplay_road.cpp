#include "scenes/gameplay_road.h"

#include <string>

#include "engine/box_collider.h"
#include "engine/mesh_renderer.h"
#include "engine/static_batch_root.h"
#include "engine/world.h"
#include "ride/destroyer.h"
#include "ride/road_generator.h"
#include "ride/rock_rotate.h"
#include "ride/side_static_objects.h"
#include "scenes/bike_catalogue.h"
#include "common/scene_kit.h"

using engine::GameObject;
using engine::MeshKind;
using engine::Prefab;
using engine::Transform;
using engine::World;

namespace scenes {
namespace {

// A deterministic spread for scenery, so that the scene's look does not take draws from the
// ride's random source.
float scatter(int i, int salt) {
    unsigned h = static_cast<unsigned>(i) * 2654435761u ^ static_cast<unsigned>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h % 10000u) / 10000.0f;
}

GameObject* buildTree(World& w, const Palette& p, Transform* parent, glm::vec3 at, float height,
                      bool pine) {
    GameObject* tree = node(w, parent, "Tree", at);
    tree->addComponent<sideStaticObjects>();
    tree->addComponent<rockRotate>();
    // Its foot on the ground and its top in the crown: no caps to draw.
    part(w, &tree->transform(), "Trunk", MeshKind::Tube, p.trunk, {0.0f, height * 0.25f, 0.0f},
         {0.4f, height * 0.5f, 0.4f});
    if (pine)
        part(w, &tree->transform(), "Needles", MeshKind::Cylinder, p.pine,
             {0.0f, height * 0.65f, 0.0f}, {height * 0.35f, height * 0.7f, height * 0.35f});
    else
        part(w, &tree->transform(), "Crown", MeshKind::Sphere, p.leaves,
             {0.0f, height * 0.7f, 0.0f}, glm::vec3(height * 0.5f));
    return tree;
}

void cityProps(World& w, const Palette& p, Transform* seg, int salt) {
    const float L = kRoadSegmentLength;
    part(w, seg, "PavementLeft", MeshKind::Box, p.pavement, {-16.0f, 0.05f, L * 0.5f},
         {12.0f, 0.3f, L});
    part(w, seg, "PavementRight", MeshKind::Box, p.pavement, {16.0f, 0.05f, L * 0.5f},
         {12.0f, 0.3f, L});
    for (int i = 0; i < 10; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const int k = i * 2 + (side > 0 ? 1 : 0);
            const float h = 14.0f + 40.0f * scatter(k, salt);
            const float width = 14.0f + 8.0f * scatter(k, salt + 1);
            const float z = 25.0f + 50.0f * static_cast<float>(i);
            GameObject* b = part(w, seg, "Building", MeshKind::Box,
                                 p.buildings[static_cast<std::size_t>(k) % p.buildings.size()],
                                 {side * (24.0f + width * 0.5f), h * 0.5f, z}, {width, h, 40.0f});
            b->addComponent<sideStaticObjects>();
        }
        for (float side : {-1.0f, 1.0f}) {
            GameObject* post =
                part(w, seg, "StreetLamp", MeshKind::Cylinder, p.lampPost,
                     {side * 11.0f, 3.0f, 50.0f * static_cast<float>(i)}, {0.2f, 6.0f, 0.2f});
            part(w, &post->transform(), "Bulb", MeshKind::Sphere, p.windowLight, {0.0f, 0.5f, 0.0f},
                 {3.0f, 0.1f, 3.0f});
        }
    }
}

void hillProps(World& w, const Palette& p, Transform* seg, int salt) {
    const float L = kRoadSegmentLength;
    part(w, seg, "GrassLeft", MeshKind::Plane, p.grass, {-60.0f, -0.02f, L * 0.5f},
         {10.0f, 1.0f, L / 10.0f});
    part(w, seg, "GrassRight", MeshKind::Plane, p.grass, {60.0f, -0.02f, L * 0.5f},
         {10.0f, 1.0f, L / 10.0f});
    for (int i = 0; i < 16; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const int k = i * 2 + (side > 0 ? 1 : 0);
            const float x = side * (14.0f + 20.0f * scatter(k, salt));
            const float z = 8.0f + 31.0f * static_cast<float>(i) + 10.0f * scatter(k, salt + 2);
            buildTree(w, p, seg, {x, 0.0f, z}, 6.0f + 6.0f * scatter(k, salt + 3),
                      scatter(k, salt + 4) > 0.5f);
        }
    }
    for (int i = 0; i < 4; ++i) {
        for (float side : {-1.0f, 1.0f}) {
            const int k = i * 2 + (side > 0 ? 1 : 0);
            const float size = 60.0f + 60.0f * scatter(k, salt + 5);
            // Sunk below its middle: the ground hides the lower half, which is left out.
            GameObject* hill = part(w, seg, "Hill", MeshKind::Dome, p.hill,
                                    {side * (120.0f + size * 0.4f), -size * 0.15f,
                                     60.0f + 125.0f * static_cast<float>(i)},
                                    {size * 1.4f, size * 0.6f, size});
            hill->addComponent<sideStaticObjects>();
        }
        GameObject* boulder = part(
            w, seg, "Rock", MeshKind::Sphere, p.rock,
            {(i % 2 == 0 ? -1.0f : 1.0f) * 12.5f, 0.3f, 100.0f * static_cast<float>(i) + 40.0f},
            {2.0f, 1.2f, 1.6f});
        boulder->addComponent<rockRotate>();
    }
}

// One segment: a trigger over its whole length, the road with its marks, and the roadside.
GameObject* buildSegment(World& w, const Palette& p, Transform* env, const std::string& name,
                         float z, Env kind, int salt) {
    const float L = kRoadSegmentLength;
    GameObject* seg = node(w, env, name, {0.0f, 0.0f, z});
    // The scenery never moves within its segment: the renderer merges it per segment.
    seg->addComponent<engine::StaticBatchRoot>();
    seg->addComponent<engine::BoxCollider>(glm::vec3(60.0f, 20.0f, L), true)->center = {0.0f, 5.0f,
                                                                                        L * 0.5f};
    auto* road = seg->addComponent<RoadGenerator>();
    road->BlockDistance = L;
    Transform* s = &seg->transform();

    part(w, s, "Asphalt", MeshKind::Box, p.asphalt, {0.0f, -0.1f, L * 0.5f}, {20.0f, 0.2f, L});
    part(w, s, "KerbLeft", MeshKind::Box, p.kerb, {-10.25f, 0.05f, L * 0.5f}, {0.5f, 0.3f, L});
    part(w, s, "KerbRight", MeshKind::Box, p.kerb, {10.25f, 0.05f, L * 0.5f}, {0.5f, 0.3f, L});
    part(w, s, "EdgeLineLeft", MeshKind::Box, p.laneMark, {-9.6f, 0.01f, L * 0.5f},
         {0.2f, 0.02f, L});
    part(w, s, "EdgeLineRight", MeshKind::Box, p.laneMark, {9.6f, 0.01f, L * 0.5f},
         {0.2f, 0.02f, L});
    part(w, s, "CentreLine", MeshKind::Box, p.laneMark, {0.0f, 0.01f, L * 0.5f}, {0.3f, 0.02f, L});
    // Dashed lane marks: what makes the speed felt.
    constexpr float kDashEvery = 16.0f;
    for (float x : {-5.0f, 5.0f})
        for (float d = 0; d < L; d += kDashEvery)
            part(w, s, "LaneMark", MeshKind::Box, p.laneMark, {x, 0.01f, d + 2.0f},
                 {0.2f, 0.02f, 4.0f});

    if (kind == Env::City)
        cityProps(w, p, s, salt);
    else
        hillProps(w, p, s, salt);
    return seg;
}

}  // namespace

GameObject* buildEnvironment(World& w, const Palette& p, const std::string& name, Env kind) {
    GameObject* env = w.createObject(name);
    // Three segments in a ring, the bike starting inside the first. Riding into a segment moves
    // the one after it in the ring, which by then is the segment two behind: wholly behind the
    // camera (a chase view trails the bike by up to 17 units) and out of sight. With two
    // segments the one moved would be the one the camera still stands over.
    const float first = kBikeStart.z - 100.0f;
    constexpr int kSalts[kRoadSegmentsPerEnv] = {11, 37, 53};
    GameObject* segments[kRoadSegmentsPerEnv];
    for (int i = 0; i < kRoadSegmentsPerEnv; ++i)
        segments[i] =
            buildSegment(w, p, &env->transform(), name + "Road" + char('A' + i),
                         first + kRoadSegmentLength * static_cast<float>(i), kind, kSalts[i]);
    for (int i = 0; i < kRoadSegmentsPerEnv; ++i)
        segments[i]->getComponent<RoadGenerator>()->otherRoadBlock =
            segments[(i + 1) % kRoadSegmentsPerEnv];
    return env;
}

Prefab sideTreeTemplate(const PalettePtr& pal, int variant) {
    return Prefab{"SideTree" + std::to_string(variant), [pal, variant](World& w) {
                      GameObject* holder = w.createObject("SideTree");
                      holder->addComponent<Destroyer>();
                      // The root stone is what the camera loses sight of when the tree is passed.
                      holder->addComponent<engine::MeshRenderer>(MeshKind::Sphere, pal->rock);
                      buildTree(w, *pal, &holder->transform(), {},
                                10.0f + 4.0f * static_cast<float>(variant), variant % 2 == 1);
                      return holder;
                  }};
}

}  // namespace scenes
