// The first-person view of every bike, as the camera key gives it: the eye sits in no part of
// the bike or its rider, the rider's body is not drawn by that view, and the dashboard and the
// road ahead are in sight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/ray.h"
#include "ride/bike_camera.h"
#include "run_ui/hud_fixture.h"
#include "scenes/bike_catalogue.h"

namespace {

using hudtest::HudFixture;

// Judges each bike's on-board view by geometry, without drawing a picture. A point is in view when
// it lies beyond the near plane and its viewport coordinates fall strictly between 0 and 1; a part
// is in the way when a ray of limited length meets its bounding box. The test loads the bikes one
// after another, switches to the bike's camera with the key, then checks the rider's layers, the
// eye's own place, rays above the dashboard, and finally the dial and points along the road.
bool inView(const engine::Camera& eye, const glm::vec3& world) {
    const glm::vec3 v = eye.worldToViewportPoint(world);
    return v.z > eye.nearClipPlane && v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f;
}

// Whether a ray from the eye meets the part's mesh bounds within `reach` world units.
bool blocks(const engine::MeshRenderer& part, const engine::Ray& ray, float reach) {
    const engine::Transform& t = part.gameObject().transform();
    // Both ends of the ray go into the part's own space, where its box lies along the axes however
    // the part is turned or scaled.
    const glm::vec3 from = t.inverseTransformPoint(ray.origin);
    const glm::vec3 to = t.inverseTransformPoint(ray.origin + ray.direction * reach);
    const glm::vec3 lo = part.localBoundsMin(), hi = part.localBoundsMax();
    // Shares of the ray's length, 0 at the eye and 1 at full reach. Starting from these limits
    // leaves out boxes behind the eye or beyond reach, while an eye inside a box counts as
    // blocked.
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float d = to[axis] - from[axis];
        // A ray running along the faces would mean dividing by almost zero. It lies between them
        // for its whole length or misses the box altogether.
        if (std::abs(d) < 1e-7f) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        // Going from 0 to 4 past faces at 1 and 3 gives 0.25 and 0.75. Going from 4 to 0 gives
        // them the other way round, hence the swap.
        float a = (lo[axis] - from[axis]) / d, b = (hi[axis] - from[axis]) / d;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        // The ray must be between all three pairs of faces at once: 0.2 to 0.4 on one axis and 0.5
        // to 0.9 on another never overlap, so it misses.
        if (enter > leave) return false;
    }
    return true;
}

class FirstPersonView : public HudFixture {};

TEST_F(FirstPersonView, EveryBikeSeesTheRoadOverItsDashboardPastNoPartOfItself) {
    for (int bikeIndex = 0; bikeIndex < scenes::kBikeCount; ++bikeIndex) {
        SCOPED_TRACE(scenes::kBikes[bikeIndex].name);
        // Renews the fixture for every bike. The framework has already called SetUp and will call
        // TearDown at the end, so the calls stay paired.
        TearDown();
        SetUp();
        load(bikeIndex);
        key("c");
        ASSERT_NE(bike(), nullptr);
        engine::GameObject& bikeObject = bike()->gameObject();
        // The bike's view is taken from its first child, so there must be one before it is
        // fetched.
        ASSERT_GT(bikeObject.transform().childCount(), 0);
        engine::GameObject& view = bikeObject.transform().child(0)->gameObject();
        auto* eye = view.getComponent<engine::Camera>();
        ASSERT_NE(eye, nullptr);
        ASSERT_TRUE(view.activeInHierarchy()) << "the camera key did not give the bike's view";
        EXPECT_FALSE(world.find("Main Camera")->getComponent<engine::Camera>()->enabled());

        const glm::vec3 at = view.transform().position();
        int riderParts = 0;
        for (auto* part : bikeObject.getComponentsInChildren<engine::MeshRenderer>(true)) {
            const engine::GameObject& o = part->gameObject();
            if (o.name == "Torso" || o.name == "Helmet") {
                ++riderParts;
                EXPECT_FALSE(eye->drawsLayer(o.layer)) << o.name << " stands in the view";
            }
            // Inside a part the view shows nothing but that part's inside.
            const glm::vec3 local = o.transform().inverseTransformPoint(at);
            const glm::vec3 lo = part->localBoundsMin(), hi = part->localBoundsMax();
            const bool inside =
                glm::all(glm::greaterThan(local, lo)) && glm::all(glm::lessThan(local, hi));
            EXPECT_FALSE(inside) << "the eye is inside " << o.name;
        }
        // Guards the layer check above: if the rider's parts had other names, that check would be
        // skipped and pass unnoticed.
        EXPECT_EQ(riderParts, 2);

        // Above the dashboard nothing of the bike that the view draws is in the way.
        for (float x : {0.2f, 0.5f, 0.8f})
            for (float y : {0.55f, 0.75f, 0.95f}) {
                // Nine rays spread over the upper part of the picture, each tested for 3 units,
                // enough to meet the bike but not the road far ahead.
                const engine::Ray ray = eye->viewportPointToRay({x, y});
                for (auto* part : bikeObject.getComponentsInChildren<engine::MeshRenderer>())
                    if (eye->drawsLayer(part->gameObject().layer)) {
                        EXPECT_FALSE(blocks(*part, ray, 3.0f))
                            << part->gameObject().name << " blocks the view at " << x << ", " << y;
                    }
            }

        const engine::GameObject* dial = nullptr;
        for (auto* part : bikeObject.getComponentsInChildren<engine::MeshRenderer>(true))
            if (part->gameObject().name == "Dial") dial = &part->gameObject();
        ASSERT_NE(dial, nullptr);
        EXPECT_TRUE(inView(*eye, dial->transform().position())) << "the dashboard is out of sight";
        const glm::vec3 bikeAt = bikeObject.transform().position();
        // The points lie at the height of the bike's origin, from close by to far off, so a view
        // tilted too far up or down loses one of them.
        for (float ahead : {10.0f, 40.0f, 150.0f})
            EXPECT_TRUE(inView(*eye, bikeAt + glm::vec3(0.0f, 0.0f, ahead)))
                << "the road " << ahead << " units ahead is out of sight";
        EXPECT_TRUE(inView(*eye, bikeAt + glm::vec3(0.0f, 2.0f, 60.0f)))
            << "traffic 60 units ahead is out of sight";
    }
}

}  // namespace
