// What makes the ride's speed felt, on top of the ride's rules: the view's width kept across
// window shapes and widened by speed and the boost, the boost's flame, the wind streaks, the
// short shake at the boost (off with "CameraShake" 0), and the head lamp's switch.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera.h"
#include "ride/bike_camera.h"
#include "ride/camera_feel.h"
#include "ride/light_and_siren_manager.h"
#include "run_ui/help_controller.h"
#include "run_ui/hud_fixture.h"

namespace {

using hudtest::HudFixture;

class RideFeel : public HudFixture {
protected:
    using HudFixture::shown;
    void ride(glm::vec2 window = {1280.0f, 720.0f}) {
        world.cameras().setScreenSize(window);
        world.prefs().setInt(HelpController::kShownKey, 1);  // no help panel holds the ride
        load();
    }
    engine::Camera* chaseView() { return engine::Camera::main(); }
    CameraFeel* feel() { return CameraFeel::Static.get(); }
    // The view's width, in degrees, from its height and the screen's shape.
    float horizontal() {
        const engine::Camera* c = chaseView();
        return glm::degrees(2.0f *
                            std::atan(std::tan(glm::radians(c->fieldOfView) * 0.5f) * c->aspect()));
    }
    bool shown(const char* name) {
        engine::GameObject* o = world.find(name);
        return o && o->activeInHierarchy();
    }
};

TEST_F(RideFeel, TheViewKeepsItsWidthOnEveryShapeAndWidensWithSpeedAndMoreUnderTheBoost) {
    for (glm::vec2 window :
         {glm::vec2(1280.0f, 720.0f), glm::vec2(800.0f, 600.0f), glm::vec2(2560.0f, 1080.0f)}) {
        ride(window);
        seconds(0.5);
        const float base = feel()->horizontalFieldOfViews[0];
        EXPECT_NEAR(horizontal(), base, 1.5f) << window.x << "x" << window.y;
    }
    const float atRest = horizontal();
    input.keyDown("w");
    seconds(8.0);
    const float fast = horizontal();
    EXPECT_GT(fast, atRest + 0.7f * feel()->speedWidening);
    input.keyDown("lshift");
    seconds(1.5);
    EXPECT_TRUE(bike()->isBoostApply);
    EXPECT_GT(horizontal(), fast + 0.6f * feel()->boostWidening);
    // The boost is only felt: in the chase view its cap is the throttle's.
    EXPECT_LE(bike()->carSpeed, 12.0f);
}

TEST_F(RideFeel, TheBoostLightsTheFlameAndTheWindStreaksComeWithSpeed) {
    ride();
    seconds(1.0);
    EXPECT_FALSE(shown("BoostFlame"));
    EXPECT_FALSE(shown("WindStreak")) << "no wind at a walking pace";
    input.keyDown("w");
    seconds(8.0);
    EXPECT_TRUE(shown("WindStreak"));
    input.keyDown("lshift");
    seconds(0.5);
    EXPECT_TRUE(shown("BoostFlame"));
    input.keyUp("lshift");
    ASSERT_TRUE(stepUntil([this] { return !bike()->isBoostApply; }, 10.0));
    step();
    EXPECT_FALSE(shown("BoostFlame"));
}

TEST_F(RideFeel, TheBoostShakesTheViewBrieflyUnlessTheSettingKeepsItStill) {
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting);
        world.prefs().setInt("CameraShake", setting);
        ride();
        seconds(1.0);
        input.keyDown("lshift");
        float most = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            step();
            // The chase view keeps to the road's middle; a shake moves it off.
            most = std::max(most, std::abs(chaseView()->transform().position().x));
        }
        input.keyUp("lshift");
        if (setting == 1) {
            EXPECT_GT(most, 0.03f);
            EXPECT_LT(most, 0.3f);
        } else {
            EXPECT_EQ(most, 0.0f);
        }
        EXPECT_EQ(chaseView()->transform().position().x, 0.0f) << "back at rest";
    }
}

TEST_F(RideFeel, TheLampPlateAndTheLKeySwitchTheHeadLamp) {
    ride();
    seconds(0.5);
    auto* lamps = world.findObjectOfType<LightAndSirenManager>();
    ASSERT_NE(lamps, nullptr);
    EXPECT_FALSE(shown(bike()->headLights));
    EXPECT_TRUE(shown(lamps->lightOFF));
    tap("LightsPlate");
    EXPECT_TRUE(shown(bike()->headLights));
    EXPECT_TRUE(shown(lamps->lightON));
    EXPECT_FALSE(shown(lamps->lightOFF));
    key("l");
    EXPECT_FALSE(shown(bike()->headLights));
    EXPECT_TRUE(shown(lamps->lightOFF));
}

}  // namespace
