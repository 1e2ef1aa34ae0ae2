// The power-up timers on the gameplay scene: durations by upgrade level, the multiplier's level
// and label, and the life bars counting a pickup's time down.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/slider.h"
#include "ride/ride_fixture.h"
#include "ride/power_ups_controller.h"

using ridetest::kStep;
using ridetest::RideFixture;

namespace {

// Exercises the power-up timers on a freshly loaded gameplay scene. Upgrade levels and the
// multiplier go into the preferences before load(), because the checks look at what the controller
// holds after its first frame. The tilt hint's link is cut on loading, so spawning does not begin
// on its own and a test places the pickup it needs. Each load replaces the controller, so power()
// looks it up again and its pointer must not be kept across loads.
class PowerUpsTest : public RideFixture {
protected:
    PowerUpsController* power() { return controller()->powerUpsHandler.get(); }
    // The flag takes in inactive children, needed because the bars are also read while idle, when
    // their holders are switched off.
    static engine::Slider* bar(const engine::Ref<engine::GameObject>& holder) {
        return holder->getComponentInChildren<engine::Slider>(true);
    }
    // Places the pickup on the bike's own line, `ahead` units along z and 2.5 above its origin, so
    // riding straight on takes it.
    void pickup(int index, float ahead) {
        const glm::vec3 at = bike()->transform().position() + glm::vec3(0.0f, 2.5f, ahead);
        engine::World::BuildScope build(world);
        world.instantiate(controller()->powerPickups[index])->transform().setPosition(at);
    }
};

TEST_F(PowerUpsTest, DurationsFollowTheUpgradeLevels) {
    // Absent and 0 give the same times. 5 and -1 lie outside the levels and share a fallback of
    // 10, 10 and 6, which matches no level's row: level 1 has a boost of 8.
    const struct {
        std::optional<int> level;  // the same stored for all three upgrades; none: absent
        float magnet, multiplier, boost;
    } cases[] = {
        {std::nullopt, 7, 7, 6}, {0, 7, 7, 6},    {1, 10, 10, 8}, {2, 12, 12, 9},
        {3, 18, 18, 10},         {4, 23, 23, 12}, {5, 10, 10, 6}, {-1, 10, 10, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level ? std::to_string(*c.level) : "absent");
        ridetest::resetRideStatics();
        // This also wipes the help panel's shown key from SetUp; the cases here end after the
        // first frame, but a longer ride would meet the panel.
        world.prefs().deleteAll();
        if (c.level)
            for (const char* key :
                 {"MagnetPurchaseCount", "MultiplierPurchaseCount", "BoostPurchaseCount"})
                world.prefs().setInt(key, *c.level);
        load(0, 0, false);
        PowerUpsController* p = power();
        EXPECT_EQ(p->magnetPowerTime, c.magnet);
        EXPECT_EQ(p->multiplierTime, c.multiplier);
        EXPECT_EQ(p->boostPowerTime, c.boost);
        // Idle, the time left is the whole time, and the bars are as long as the power-ups.
        EXPECT_EQ(p->magnetStartingTime, c.magnet);
        EXPECT_EQ(p->multiplierStartingTime, c.multiplier);
        EXPECT_EQ(p->boostStartingTime, c.boost);
        EXPECT_EQ(bar(p->magnetPowerLife)->maxValue(), c.magnet);
        EXPECT_EQ(bar(p->multiplierLife)->maxValue(), c.multiplier);
        EXPECT_FALSE(p->magnetPowerLife->activeSelf());
        EXPECT_FALSE(p->multiplierLife->activeSelf());
    }
}

// Each count gets a different level, so a method reading another's field would show: 3 gives the
// magnet 18, 4 the multiplier 23, 2 the boost 9. The boost's time left keeps the 6 from loading.
TEST_F(PowerUpsTest, LevelOperationsReadTheLevelFieldsAgain) {
    load(0, 0, false);
    PowerUpsController* p = power();
    p->magnetPowerCount = 3;
    p->multiplierCount = 4;
    p->boostPowerCount = 2;
    p->MagnetPowerLife();
    p->MultiplierPowerLife();
    p->BoostPowerLife();
    EXPECT_EQ(p->magnetPowerTime, 18);
    EXPECT_EQ(p->multiplierTime, 23);
    EXPECT_EQ(p->boostPowerTime, 9);
    EXPECT_EQ(p->boostStartingTime, 6) << "the time left is not touched";
}

TEST_F(PowerUpsTest, TheMultiplierLevelIsAtLeastOneAndTheLabelShowsTheFactor) {
    // The label is the level times doubleX: level 3 reads 3X idle and 6X while the pickup runs.
    // Anything below 1 becomes 1, in the field and in the store.
    const struct {
        std::optional<int> stored;
        int value, writtenBack;
        const char* idle;
        const char* running;
    } cases[] = {
        {std::nullopt, 1, 1, "1X", "2X"},
        {0, 1, 1, "1X", "2X"},
        {1, 1, 1, "1X", "2X"},
        {3, 3, 3, "3X", "6X"},
        {-2, 1, 1, "1X", "2X"},  // a damaged store: no negative scores
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idle);
        ridetest::resetRideStatics();
        world.prefs().deleteAll();
        if (c.stored) world.prefs().setInt("MultiplierValue", *c.stored);
        load(0, 0, false);
        PowerUpsController* p = power();
        EXPECT_EQ(p->multiplierValue, c.value);
        EXPECT_EQ(world.prefs().getInt("MultiplierValue"), c.writtenBack);
        EXPECT_TRUE(
            log.contains("Multiplier value is ..........." + std::to_string(c.writtenBack)));
        EXPECT_EQ(p->MultiplierValueText->text, c.idle);
        EXPECT_EQ(p->doubleX, 1);

        p->isMultiplierStarted = true;  // as the bike's pickup does
        step();
        EXPECT_EQ(p->MultiplierValueText->text, c.running);
        EXPECT_EQ(p->doubleX, 2);
    }
    EXPECT_TRUE(log.contains("PowerUpsController: \"MultiplierValue\" -2 is not a level; using 1"));
}

TEST_F(PowerUpsTest, APickupsBarCountsItsTimeDownAndGoesWithIt) {
    const struct {
        const char* name;
        int pickup;
        const char* levelKey;
        float time;
    } cases[] = {
        {"magnet at level 4", 0, "MagnetPurchaseCount", 23},
        {"multiplier at level 2", 1, "MultiplierPurchaseCount", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ridetest::resetRideStatics();
        // The store is not cleared between cases: the help panel's shown key must survive, since
        // 23 s of riding goes past the panel's opening. The magnet level left by the first case
        // does not affect the multiplier's time.
        world.prefs().setInt(c.levelKey, c.pickup == 0 ? 4 : 2);
        load(0, 0, false);
        PowerUpsController* p = power();
        const bool magnet = c.pickup == 0;
        auto running = [&] { return magnet ? p->isMagnetPowerStarted : p->isMultiplierStarted; };
        const engine::Ref<engine::GameObject>& holder =
            magnet ? p->magnetPowerLife : p->multiplierLife;
        pickup(c.pickup, 6.0f);
        ASSERT_TRUE(stepUntil(running, 2));
        const double taken = world.time().time;
        seconds(c.time / 2);
        EXPECT_TRUE(holder->activeSelf());
        EXPECT_NEAR(bar(holder)->value(), c.time / 2, 2 * kStep);
        EXPECT_NEAR(magnet ? p->magnetStartingTime : p->multiplierStartingTime, c.time / 2,
                    2 * kStep);
        if (!magnet) {
            EXPECT_EQ(p->MultiplierValueText->text, "2X");
        }

        // Half the time is already spent, so a limit of the whole time leaves slack: the magnet
        // has about 11.5 s of 23 to go.
        ASSERT_TRUE(stepUntil([&] { return !running(); }, c.time));
        EXPECT_NEAR(world.time().time - taken, c.time, 2 * kStep);
        step(2);
        EXPECT_FALSE(holder->activeSelf());
        EXPECT_EQ(magnet ? p->magnetStartingTime : p->multiplierStartingTime, c.time);
        EXPECT_EQ(p->doubleX, 1);
        EXPECT_EQ(p->MultiplierValueText->text, "1X");
    }
}

}  // namespace
