// The player's bike on the gameplay scene: speed rules, tilt, pickups and the lamps, driven
// through the frame loop with the keys and tilt a player gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio_source.h"
#include "engine/box_collider.h"
#include "engine/rigidbody.h"
#include "ride/light_and_siren_manager.h"
#include "ride_fixture.h"
#include "ride/power_ups_controller.h"

using ridetest::kStep;
using ridetest::RideFixture;

namespace {

class BikeTest : public RideFixture {
protected:
    // Both the bike and its body are looked up on every call, so the result stays right after a
    // test loads the scene again. A pointer kept across a load would belong to the earlier scene.
    engine::Rigidbody* body() { return bike()->gameObject().getComponent<engine::Rigidbody>(); }
    // Spawns a template straight ahead of the bike, on its line at x 0.
    engine::GameObject* ahead(const engine::Prefab& prefab, glm::vec3 offset) {
        const glm::vec3 at = bike()->transform().position() + offset;
        engine::World::BuildScope build(world);
        engine::GameObject* o = world.instantiate(prefab);
        o->transform().setPosition(at);
        return o;
    }
};

// One row of the speed table: the controls held for the whole ride and the speed state they must
// end at.
struct SpeedCase {
    const char* name;
    bool throttle;
    bool boost;
    bool firstPerson;
    float settles;  // carSpeed after a long ride
};

// The boost's cap binds before the released throttle's deceleration of the same frame.
constexpr float kBoostSettles(float cap) {
    // Each frame the boost holds the speed at the cap, then the released throttle takes off 0.7 /
    // 60, about 0.0117. A cap of 12 therefore reads 11.9883 at the end of a frame, and 15 reads
    // 14.9883.
    return cap - 0.7f * kStep;
}

TEST_F(BikeTest, SpeedStateSettlesAtTheFloorOrTheCaps) {
    // The view changes the caps in opposite ways: first person lowers the throttle's from 12 to 8
    // but raises the boost's from 12 to 15. With both applied, the throttle's cap decides.
    const SpeedCase cases[] = {
        {"released", false, false, false, 2.1f},
        {"throttle, chase view", true, false, false, 12.0f},
        {"throttle, first person", true, false, true, 8.0f},
        {"boost alone, chase view", false, true, false, kBoostSettles(12.0f)},
        {"boost alone, first person", false, true, true, kBoostSettles(15.0f)},
        {"boost and throttle, first person", true, true, true, 8.0f},
        {"boost and throttle, chase view", true, true, false, 12.0f},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, so each case has to clear the statics the previous
        // ride left behind.
        ridetest::resetRideStatics();
        load(0, 0, /*hintStartsRun=*/false);
        ghostRider();  // traffic comes once the bike is fast; thirty seconds on one line meet it
        if (c.firstPerson) input.press("c");
        if (c.throttle) input.press("w");
        step();
        input.release("c");
        // The nitrous meter writes the boost flag every frame; without it the case sets it.
        NitrousIndicator::Static->setEnabled(false);
        bike()->isBoostApply = c.boost;
        seconds(30);
        EXPECT_NEAR(bike()->carSpeed, c.settles, 1e-4f);
        EXPECT_EQ(chaseCamera()->isInnerCamera, c.firstPerson);
        // The forward velocity is the speed state times the bike's turn speed.
        EXPECT_NEAR(bike()->currentSpeed, c.settles * bike()->turnSpeed, 1e-3f * bike()->turnSpeed);
        if (c.throttle) input.release("w");
        // The input outlives the case, and a release is only queued until a frame polls it.
        // Without this step the throttle would still be down when the next scene loads.
        step();
    }
}

TEST_F(BikeTest, BikeNotStartedStopsItsSpeedStateAndLeavesTheBodyAlone) {
    load(0, 0, false);
    seconds(1);
    const float rolling = body()->velocity.z;
    ASSERT_NEAR(rolling, 2.1f * bike()->turnSpeed, 1e-4f);
    // From here the speed state drops to 0, but the body must keep its last velocity. If the bike
    // still wrote its velocity each frame, the body would stop as well.
    bike()->isGameStart = false;
    seconds(1);
    EXPECT_EQ(bike()->carSpeed, 0.0f);
    EXPECT_FLOAT_EQ(body()->velocity.z, rolling);
}

TEST_F(BikeTest, BrakingHalvesTheForwardSpeedAtOnceAndLightsTheBrakeLamp) {
    load(0, 0, false);
    input.press("w");
    seconds(10);
    ASSERT_FLOAT_EQ(bike()->carSpeed, 12.0f);
    const float before = bike()->currentSpeed;
    EXPECT_FALSE(bike()->breakLights->activeSelf());

    // The throttle stays held, so the drop in speed comes from the brake alone. From a speed state
    // of 12, the forward speed goes from 12 to about 6 times the turn speed, in line with a
    // brakeSpeed of 2.
    input.press("space");
    step(2);  // the brake's frame sets the velocity; the next frame reads it back
    EXPECT_NEAR(bike()->currentSpeed, before * 0.5f, before * 0.01f);
    EXPECT_EQ(bike()->brakeSpeed, 2.0f);
    EXPECT_TRUE(bike()->breakLights->activeSelf());
    EXPECT_TRUE(log.contains("break apply"));

    input.release("space");
    step(2);
    EXPECT_EQ(bike()->brakeSpeed, 1.0f);
    EXPECT_FALSE(bike()->breakLights->activeSelf());
}

TEST_F(BikeTest, TiltMovesTheBikeSidewaysWithinTheRoadAndTurnsItsNose) {
    struct TiltCase {
        float tilt;
        float used;  // the tilt after shaping, for one frame
    };
    // Tilts of 0.3 and 0.5 pass unchanged, while 0.9 gains 0.1 / 60 / 6, about 0.00028, away from
    // zero on either side. The closing 0.5 shows that nothing gained in the earlier frames carries
    // over.
    const TiltCase cases[] = {
        {0.3f, 0.3f},
        {0.9f, 0.9f + 0.1f * kStep / 6.0f},
        {-0.9f, -0.9f - 0.1f * kStep / 6.0f},
        {0.5f, 0.5f},
    };
    load(0, 0, false);
    const float turn = bike()->turnSpeed;
    for (const TiltCase& c : cases) {
        SCOPED_TRACE(c.tilt);
        input.tilt(c.tilt);
        // Exactly one frame, since the expected gain is that of a single step.
        step();
        EXPECT_NEAR(body()->velocity.x, 4.0f * c.used * turn, 1e-4f);
        const float yaw = body()->velocity.x * bike()->tilt * 0.25f;
        const glm::vec3 e = bike()->transform().eulerAngles();
        // The angle may be read back a full turn away from the expected one: 350 against -10
        // differs by 360, which the remainder brings to 0.
        EXPECT_NEAR(std::remainder(e.y - yaw, 360.0f), 0.0f, 1e-2f);
    }

    // The second pass starts from the right edge, so the bike has to cross the whole road within
    // its 3 seconds to reach the left limit.
    for (float tilt : {1.0f, -1.0f}) {
        SCOPED_TRACE(tilt);
        input.tilt(tilt);
        seconds(3);
        const glm::vec3 p = bike()->transform().position();
        EXPECT_FLOAT_EQ(p.x, tilt > 0 ? bike()->limits[1] : bike()->limits[0]);
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST_F(BikeTest, CoinsAreCountedOnceEach) {
    load(0, 0, false);
    // The spare group, a short line of ten coins; the group's coins sit 6.25 left of its
    // origin, on the bike's line.
    ahead(controller()->coinsParent.back(), {6.25f, 1.0f, 10.0f});
    seconds(6);
    EXPECT_EQ(GamePlayController::collectedCoinsCounts, 10);
    EXPECT_EQ(log.count("coin collected Coin"), 10);
    for (engine::GameObject* coin : world.findObjectsWithTag("coin")) {
        EXPECT_EQ(coin->getComponent<engine::BoxCollider>(), nullptr)
            << "a collected coin keeps no volume";
        EXPECT_TRUE(coin->getComponent<coinControl>()->moveToPlayer);
        EXPECT_TRUE(coin->transform().child(0)->gameObject().activeSelf())
            << "the pickup effect shows";
    }
}

TEST_F(BikeTest, InstantNitrousFillsTheTankByHalfUpToFull) {
    // The pickup adds 50 and stops at 100: 20 becomes 70, while 50.5 would make 100.5 and is cut
    // to 100.
    const struct {
        float before, after;
    } cases[] = {{50.0f, 100.0f}, {50.5f, 100.0f}, {20.0f, 70.0f}, {0.0f, 50.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        ridetest::resetRideStatics();
        load(0, 0, false);
        // Set after the reset and the load, so that neither can overwrite the starting amount.
        NitrousIndicator::NitrousCount = c.before;
        ahead(controller()->powerPickups[2], {0.0f, 2.5f, 10.0f});
        seconds(2);
        EXPECT_FLOAT_EQ(NitrousIndicator::NitrousCount, c.after);
        EXPECT_EQ(world.find("InstantNitrousPickup(Clone)"), nullptr);
    }
}

TEST_F(BikeTest, MagnetAndMultiplierRunForTheirTimeAndEnd) {
    load(0, 0, false);
    int on = 0, off = 0;
    // The events are static and the lambdas refer to the local counters, so the counters are
    // declared first and outlive both subscription handles.
    auto onSub = playerBIKEControl::switchOnMagnetPower.subscribe([&] { ++on; });
    auto offSub = playerBIKEControl::switchOFFMagnetPower.subscribe([&] { ++off; });
    PowerUpsController* power = controller()->powerUpsHandler.get();
    ASSERT_NE(power, nullptr);

    ahead(controller()->powerPickups[0], {0.0f, 2.5f, 6.0f});
    // Both pickups lie at the same spot and are taken together, so one start time serves for the
    // two powers.
    ahead(controller()->powerPickups[1], {0.0f, 2.5f, 6.0f});
    ASSERT_TRUE(stepUntil([&] { return power->isMagnetPowerStarted; }, 2));
    const double taken = world.time().time;
    EXPECT_EQ(on, 1);
    EXPECT_TRUE(coinControl::isONMagetPower);
    EXPECT_TRUE(power->isMultiplierStarted);

    // Stops 0.1 s, or six frames, short of the end to show that the magnet does not finish early.
    seconds(power->magnetPowerTime - 0.1);
    EXPECT_TRUE(power->isMagnetPowerStarted);
    EXPECT_EQ(off, 0);
    // The power-up timers count the same time down and may clear the flag a frame earlier.
    ASSERT_TRUE(stepUntil([&] { return off == 1; }, 0.5));
    EXPECT_FALSE(power->isMagnetPowerStarted);
    // Two frames of slack, about 0.033 s, cover the frame of the pickup and the frame in which the
    // timer runs out.
    EXPECT_NEAR(world.time().time - taken, power->magnetPowerTime, 2 * kStep);
    EXPECT_EQ(off, 1);
    EXPECT_FALSE(coinControl::isONMagetPower);
    EXPECT_FALSE(power->isMultiplierStarted);
}

TEST_F(BikeTest, IndicatorsToggleAndSwitchTheOtherSideOff) {
    load(0, 0, false);
    auto* lights = world.findObjectOfType<LightAndSirenManager>();
    ASSERT_NE(lights, nullptr);
    playerBIKEControl* b = bike();
    ASSERT_TRUE(b->left && b->right) << "the scene's arrows are tagged left and right";
    // Flags and lamps are listed apart because they can disagree: switching one side on puts out
    // the other side's lamps but leaves its flag set.
    struct Press {
        const char* op;
        bool leftFlag, rightFlag, leftLamps, rightLamps;
    };
    const Press presses[] = {
        {"startLeftIndicator", true, false, true, false},
        {"startRightIndicator", true, true, false, true},
        // The left flag stayed set, so this press only clears it.
        {"startLeftIndicator", false, true, false, true},
        {"startRightIndicator", false, false, false, false},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.op);
        lights->call(p.op);
        EXPECT_EQ(b->isLeftIndicatorOn, p.leftFlag);
        EXPECT_EQ(b->isRightIndicatorOn, p.rightFlag);
        // The arrow, the bike's indicator and the one on the dash must change together on each
        // side.
        for (auto* lamp : {b->left.get(), b->leftIndicator.get(), b->dashIndiLeft.get()})
            EXPECT_EQ(lamp->activeSelf(), p.leftLamps) << lamp->name;
        for (auto* lamp : {b->right.get(), b->rightIndicator.get(), b->dashIndiRight.get()})
            EXPECT_EQ(lamp->activeSelf(), p.rightLamps) << lamp->name;
    }

    EXPECT_FALSE(b->headLights->activeSelf());
    // One operation switches the bike's headlights and the manager's own sound together, and a
    // second call turns both off again.
    lights->call("sirenOnOff");
    EXPECT_TRUE(b->headLights->activeSelf());
    EXPECT_TRUE(lights->gameObject().getComponent<engine::AudioSource>()->enabled());
    lights->call("sirenOnOff");
    EXPECT_FALSE(b->headLights->activeSelf());
    EXPECT_FALSE(lights->gameObject().getComponent<engine::AudioSource>()->enabled());
}

}  // namespace
