// The nitrous meter on the gameplay scene: a full tank at the start, the boost started from its
// button (or key), the once-a-second drain and the empty tank at the boost's end, refills and
// the three-digit read-out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/button.h"
#include "engine/image.h"
#include "engine/text_mesh.h"
#include "ride/ride_fixture.h"
#include "run_ui/boost_key.h"
#include "run_ui/nitrous_indicator.h"
#include "ride/power_ups_controller.h"

using ridetest::kStep;
using ridetest::RideFixture;

namespace {

// Works on the loaded gameplay scene through the meter's static reference and the controller's
// power-ups handler, so `load` has to run before any helper here is used.
class MeterTest : public RideFixture {
protected:
    NitrousIndicator* meter() { return NitrousIndicator::Static.get(); }
    PowerUpsController* power() { return controller()->powerUpsHandler.get(); }
    // Just one frame runs, between press and release, so a caller's checks see the state right
    // after the frame that took the press.
    void pressBoostKey() {
        input.press(BoostKey::kKey);
        step();
        input.release(BoostKey::kKey);
    }
    // What a nitrous pickup or a close call does after changing the tank.
    void setTank(float units) {
        NitrousIndicator::NitrousCount = units;
        // The tank is a static that is written directly, so the read-out, fill and dry state
        // follow only through this call, which must come after the write.
        meter()->UpdateNitrousDisplay();
    }
};

TEST_F(MeterTest, EveryRunStartsWithAFullTankAndAUsableBoostButton) {
    load(0, 0, false);
    NitrousIndicator* m = meter();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(NitrousIndicator::NitrousCount, 100.0f);
    EXPECT_EQ(m->countDown->text, "100");
    EXPECT_EQ(m->nitroBG->fillAmount(), 1.0f);
    EXPECT_FALSE(m->disableBtn->activeSelf());
    EXPECT_TRUE(m->NitroBtn->isInteractable());
    EXPECT_FALSE(m->isBoostOn);
    EXPECT_FALSE(bike()->isBoostApply);
}

// Each drain takes 2/time of what is left, not of a full tank. For 6 s that is a third: 100, 66.7,
// 44.4, 29.6, shown as "030". For 12 s it is a sixth: 100, 83.3, 69.4, 57.9, shown as "058".
TEST_F(MeterTest, ABoostDrainsTheTankOnceASecondAndEmptiesItAtItsEnd) {
    const struct {
        int level;
        float time;
        const char* after2s;  // three drains: at the press, 1 s and 2 s later
    } cases[] = {{0, 6, "030"}, {4, 12, "058"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Both cases share one process, so the ride statics the first boost changed are reset, and
        // the level is stored before the scene loads.
        ridetest::resetRideStatics();
        world.prefs().setInt("BoostPurchaseCount", c.level);
        load(0, 0, false);
        NitrousIndicator* m = meter();
        pressBoostKey();
        const double pressed = world.time().time;
        EXPECT_TRUE(log.contains("Is booost on check........"));
        EXPECT_TRUE(power()->isBoostStarted);
        EXPECT_FALSE(m->NitroBtn->isInteractable()) << "one boost at a time";
        EXPECT_EQ(m->noc, 100);
        // The first drain falls in the frame of the press, not a second later.
        EXPECT_NEAR(NitrousIndicator::NitrousCount, 100.0f * (1.0f - 2.0f / c.time), 1e-3f);
        step();
        EXPECT_TRUE(bike()->isBoostApply);

        // Stops midway between the drains at 2 s and 3 s, so a frame of drift cannot change how
        // many have run.
        seconds(2.5);
        EXPECT_EQ(m->countDown->text, c.after2s);
        EXPECT_TRUE(bike()->isBoostApply);
        EXPECT_GT(bike()->carSpeed, 2.1f) << "the boost speeds the bike up";

        ASSERT_TRUE(stepUntil([&] { return !power()->isBoostStarted; }, c.time));
        EXPECT_NEAR(world.time().time - pressed, c.time, 2 * kStep);
        // Shrinking by a share never reaches zero: six or seven drains of a third would still
        // leave 6 to 9 units. The zero comes from the boost's end.
        EXPECT_EQ(NitrousIndicator::NitrousCount, 0.0f);
        // The text, the flags and the cover are checked a frame after the boost ends.
        step();
        EXPECT_EQ(m->countDown->text, "000");
        EXPECT_FALSE(m->isBoostOn);
        EXPECT_EQ(m->noc, 0);
        EXPECT_FALSE(bike()->isBoostApply);
        EXPECT_TRUE(m->disableBtn->activeSelf()) << "the cover is over the empty tank's button";
        EXPECT_EQ(power()->boostStartingTime, c.time);

        // An empty tank gives no boost, from the key or the button.
        pressBoostKey();
        EXPECT_FALSE(m->NitroBtn->click());
        EXPECT_FALSE(power()->isBoostStarted);
    }
}

TEST_F(MeterTest, TheButtonComesBackWithAFullTankAndEveryBoostAddsADrain) {
    load(0, 0, false);
    NitrousIndicator* m = meter();
    pressBoostKey();
    ASSERT_TRUE(stepUntil([&] { return !power()->isBoostStarted; }, 7));
    step();

    // Just under full, to pin the threshold: 99 keeps the button locked and 100 frees it.
    setTank(99.0f);
    step();
    EXPECT_FALSE(m->NitroBtn->isInteractable()) << "not yet full";
    EXPECT_TRUE(m->disableBtn->activeSelf()) << "the cover goes only with a full tank";
    setTank(100.0f);
    step();
    ASSERT_TRUE(m->NitroBtn->isInteractable());
    EXPECT_FALSE(m->disableBtn->activeSelf());

    // The first boost's drain is still armed by the second: two drains a second now.
    const int drainsBefore = log.count("Decreasing boost amount..........");
    pressBoostKey();
    const double pressed = world.time().time;
    seconds(2.5);
    // The new boost's three (at once, 1 s, 2 s) and two or three of the old one's.
    EXPECT_GE(log.count("Decreasing boost amount..........") - drainsBefore, 5);
    // Three drains alone would leave 29.6; falling below that shows the old drain takes from the
    // tank too. Five leave about 13.2.
    EXPECT_LT(NitrousIndicator::NitrousCount, 100.0f * std::pow(2.0f / 3.0f, 3.0f));
    ASSERT_TRUE(stepUntil([&] { return !power()->isBoostStarted; }, 7));
    // Extra drains empty the tank sooner but do not shorten the boost, whose length runs on its
    // own clock.
    EXPECT_NEAR(world.time().time - pressed, 6.0, 2 * kStep) << "the boost is as long as ever";
}

// The text is padded to three digits but not cut to them, so 1000 shows four, while the fill stops
// at 1. A tank of 1 already counts as dry.
TEST_F(MeterTest, TheReadOutIsTheTankRoundedToThreeDigits) {
    load(0, 0, false);
    NitrousIndicator* m = meter();
    const struct {
        float tank;
        const char* shown;
        float fill;
        bool dry;  // a boost cannot run on it
    } cases[] = {
        {100.0f, "100", 1.0f, false},   {7.4f, "007", 0.074f, false}, {50.5f, "051", 0.505f, false},
        {103.0f, "103", 1.0f, false},  // a close call at 98 tops it up past full
        {1000.0f, "1000", 1.0f, false}, {1.0f, "001", 0.01f, true},   {0.0f, "000", 0.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // Set again for each case, since a dry tank clears both and the next case would otherwise
        // pass on leftovers.
        m->isNitrousOn = true;
        m->noc = 100;
        setTank(c.tank);
        EXPECT_EQ(m->countDown->text, c.shown);
        EXPECT_NEAR(m->nitroBG->fillAmount(), c.fill, 1e-6f);
        EXPECT_EQ(m->isNitrousOn, !c.dry);
        EXPECT_EQ(m->noc, c.dry ? 0 : 100);
    }
    // This direct call rounds as well but does not pad: "7", where the tank's read-out gives
    // "007".
    m->ChangeTextValue(7.4f);
    EXPECT_EQ(m->countDown->text, "7");
}

TEST_F(MeterTest, TimerDoneTurnsTheScalerAndMovesTheMeterAway) {
    load(0, 0, false);
    NitrousIndicator* m = meter();
    engine::GameObject* scaler = world.createObject("Scaler");
    m->scaler = scaler;
    m->timerDone();
    seconds(1.1);
    EXPECT_NEAR(scaler->transform().eulerAngles().z, 180.0f, 1e-3f);
    const glm::vec3 p = m->transform().position();
    EXPECT_NEAR(p.x, -20.0f, 1e-4f);
    EXPECT_NEAR(glm::length(glm::vec2(p.y, p.z)), 0.0f, 1e-4f);
    m->destroyTimer();
    // The destroyed meter is looked for only after a frame has run.
    step();
    EXPECT_FALSE(NitrousIndicator::Static);
}

TEST_F(MeterTest, TheDumpCarriesTheTankThePowerUpsAndTheBankedCoins) {
    world.prefs().setInt("TotalCoins", 420);
    load(0, 0, false);
    // Boosting first moves the values off their starting ones: the tank is at about 66.7 and both
    // boost flags are true.
    pressBoostKey();
    const nlohmann::ordered_json ride = world.dump()["ride"];
    EXPECT_NEAR(ride["NitrousCount"].get<float>(), NitrousIndicator::NitrousCount, 1e-4f);
    EXPECT_EQ(ride["isBoostOn"], true);
    EXPECT_EQ(ride["TotalCoins"], 420);
    const auto& p = ride["powerUps"];
    EXPECT_EQ(p["isBoostStarted"], true);
    EXPECT_EQ(p["boostPowerTime"], 6.0f);
    EXPECT_EQ(p["isMagnetPowerStarted"], false);
    EXPECT_EQ(p["magnetPowerTime"], 7.0f);
    EXPECT_EQ(p["multiplierValue"], 1);
    EXPECT_EQ(p["doubleX"], 1);
}

}  // namespace
