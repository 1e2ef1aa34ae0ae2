// Both chase views at full tilt to either road edge, on windows from 4:3 to 21:9: the bike's
// whole box, projected through the view, lies on the screen and clear of the on-screen pedals,
// so that a player can always see where the bike is and what it runs into.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "ride/bike_camera.h"
#include "run_ui/hud_fixture.h"

namespace {

using hudtest::describe;
using hudtest::HudFixture;
using hudtest::inWindowPixels;
using hudtest::overlap;

// The box around every part of the bike that the chase views draw (the rider included).
engine::Bounds bikeBox(engine::GameObject& bike) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    std::vector<engine::Transform*> open{&bike.transform()};
    while (!open.empty()) {
        engine::Transform* t = open.back();
        open.pop_back();
        if (!t->gameObject().activeInHierarchy()) continue;
        if (auto* r = t->gameObject().getComponent<engine::MeshRenderer>(); r && r->enabled()) {
            lo = glm::min(lo, r->worldBounds().min());
            hi = glm::max(hi, r->worldBounds().max());
        }
        for (engine::Transform* child : t->children()) open.push_back(child);
    }
    return engine::Bounds::fromMinMax(lo, hi);
}

// The box's outline on the screen, in window pixels.
engine::ScreenRect onScreen(const engine::Camera& view, const engine::Bounds& box, glm::vec2 window,
                            bool& inFront) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    inFront = true;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p =
            box.center +
            box.extents * glm::vec3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const glm::vec3 v = view.worldToViewportPoint(p);
        inFront = inFront && v.z > view.nearClipPlane;
        const glm::vec2 px{v.x * window.x, (1.0f - v.y) * window.y};
        lo = glm::min(lo, px);
        hi = glm::max(hi, px);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

class ChaseFraming : public HudFixture {};

TEST_F(ChaseFraming, TheWholeBikeStaysOnScreenAndClearOfThePedalsAtFullTiltOnEveryShape) {
    const glm::vec2 windows[] = {{1280.0f, 720.0f}, {1024.0f, 768.0f}, {2520.0f, 1080.0f}};
    for (glm::vec2 window : windows)
        for (int mode : {0, 2})
            for (float side : {-1.0f, 1.0f}) {
                SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + "x" +
                             std::to_string(static_cast<int>(window.y)) + " mode " +
                             std::to_string(mode) + " tilt " + std::to_string(side));
                world.cameras().setScreenSize(window);
                load(6);  // the longest bike
                world.input().setAcceleration({side, 0.0f, 0.0f});
                for (int press = 0; press < mode; ++press) key("c");
                // Tilted for a moment, the bike rides at the road's edge; traffic has not come.
                seconds(1.5);
                ASSERT_EQ(BIKECamera::Static->camIndex, mode);
                ASSERT_FALSE(GamePlayController::isGameEnded);
                const float edge = side > 0 ? bike()->limits[1] : bike()->limits[0];
                ASSERT_NEAR(bike()->transform().position().x, edge, 0.01f);

                engine::Camera* view = engine::Camera::main();
                ASSERT_NE(view, nullptr);
                ASSERT_TRUE(view->enabled());
                bool inFront = false;
                const engine::ScreenRect box =
                    onScreen(*view, bikeBox(bike()->gameObject()), window, inFront);
                EXPECT_TRUE(inFront);
                EXPECT_TRUE(box.x >= 0.0f && box.y >= 0.0f && box.x + box.width <= window.x &&
                            box.y + box.height <= window.y)
                    << describe(box);
                for (const char* pedal : {"RacePedal", "BrakePedal"}) {
                    engine::GameObject* p = world.find(pedal);
                    ASSERT_NE(p, nullptr);
                    const engine::ScreenRect r =
                        inWindowPixels(engine::RectTransform::screenRectOf(*p), window);
                    EXPECT_FALSE(overlap(box, r))
                        << pedal << " " << describe(r) << " bike " << describe(box);
                }
            }
}

}  // namespace
