// The tilt hint on the gameplay scene: shown 3 s in the first two runs and not at all later,
// counted in "tiltPlayTimes", its text growing in; the run's spawning begins only when it goes.
#include <gtest/gtest.h>

#include "hud_fixture.h"
#include "run_ui/tilt_tuto.h"

using hudtest::HudFixture;

namespace {

class TiltTutoTest : public HudFixture {
protected:
    bool spawning() { return controller()->isInvoking("generateCoins"); }
    TiltTuto* hint() { return world.findObjectOfType<TiltTuto>(); }
};

TEST_F(TiltTutoTest, TheHintLivesThreeSecondsInTheFirstTwoRunsAndTheRunStartsWhenItGoes) {
    const struct {
        int storedBefore;  // -1: never stored
        bool shown;
        int storedAfter;
    } runs[] = {{-1, true, 1}, {1, true, 2}, {2, false, 2}, {7, false, 7}};
    for (const auto& r : runs) {
        SCOPED_TRACE(r.storedBefore);
        hudtest::resetHudStatics();
        world.prefs().deleteAll();
        if (r.storedBefore >= 0) world.prefs().setInt(TiltTuto::kPlayTimesKey, r.storedBefore);
        load(0);
        EXPECT_EQ(world.prefs().getInt(TiltTuto::kPlayTimesKey), r.storedAfter);
        if (!r.shown) {
            // Gone at the end of the scene's first frame, and the run with it.
            EXPECT_EQ(world.find("TiltHint"), nullptr);
            EXPECT_TRUE(spawning());
            continue;
        }
        ASSERT_NE(hint(), nullptr);
        EXPECT_EQ(hint()->transform().localScale, glm::vec3(1.0f));
        seconds(2.9);
        EXPECT_NE(world.find("TiltHint"), nullptr);
        EXPECT_FALSE(spawning());
        EXPECT_EQ(world.findObjectsWithTag("trafficCar").size(), 0u);
        seconds(0.2);
        EXPECT_EQ(world.find("TiltHint"), nullptr);
        EXPECT_TRUE(spawning());
        EXPECT_TRUE(controller()->isInvoking("generateTrafficBIKEs"));
        EXPECT_TRUE(controller()->isInvoking("generatePowerups"));
    }
}

TEST_F(TiltTutoTest, ThreeRunsInARowCountToTwo) {
    for (int expected : {1, 2, 2}) {
        load(0);
        EXPECT_EQ(world.prefs().getInt(TiltTuto::kPlayTimesKey), expected);
    }
}

TEST_F(TiltTutoTest, TheTextGrowsInFromOneToOneAndAHalfSeconds) {
    load(0);
    engine::GameObject* text = hint()->description.get();
    ASSERT_NE(text, nullptr);
    const glm::vec3 scene = hint()->originalScale;
    EXPECT_EQ(scene, glm::vec3(1.0f));
    EXPECT_EQ(text->transform().localScale, glm::vec3(0.0f));
    seconds(0.95);
    EXPECT_EQ(text->transform().localScale, glm::vec3(0.0f));
    seconds(0.3);  // 1.25 s
    EXPECT_GT(text->transform().localScale.x, 0.2f);
    EXPECT_LT(text->transform().localScale.x, 1.0f);
    seconds(0.3);  // 1.55 s
    EXPECT_EQ(text->transform().localScale, scene);
}

}  // namespace
