// The HUD on the gameplay scene: close-call points and the pop-ups, the coin count, the
// controls in front of the interface camera with their looks, the keys, the pedals, the pause,
// a lost focus, the needle, and the in-run groups at the crash.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/button.h"
#include "engine/platform.h"
#include "engine/rigidbody.h"
#include "engine/transform.h"
#include "hud_fixture.h"
#include "ride/bike_camera.h"
#include "run_ui/ride_dump.h"
#include "ride/power_ups_controller.h"
#include "scenes/gameplay_hud.h"

using hudtest::HudFixture;

namespace {

// Each test loads the ride scene through the shared fixture and acts on the HUD in one of two
// ways: by calling its handlers directly, or by sending presses and keys that are taken up when
// the world steps. It then checks the HUD objects, the static ride flags, the clock and the stored
// prefs. Tests that loop over several loads reset the static state before each load, because
// statics outlive a scene. The helpers below read what the tests compare, or bring the multiplier
// on.
class UIControlTest : public HudFixture {
protected:
    // The text is also read after the pop-up has hidden itself, so the lookup has to reach into a
    // hidden object.
    engine::ScreenText* popUpText() {
        return hud()->incrementScore->getComponentInChildren<engine::ScreenText>(true);
    }
    // Raising the flag is not enough: the step lets a frame run, after which doubleX must be 2.
    // The fatal assertion needs this helper to return void, and it leaves the helper, not the
    // calling test.
    void runMultiplier() {
        controller()->powerUpsHandler->isMultiplierStarted = true;
        step();
        ASSERT_EQ(controller()->powerUpsHandler->doubleX, 2);
    }
    // Angles above 180 are folded to negative ones, so 350 reads as -10 and a needle near zero can
    // be compared with plain less-than and near checks.
    float needleAngle() {
        float z = hud()->speedoMeterNeedle->transform().eulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }
    float bikeZ() { return bike()->gameObject().transform().position().z; }
};

TEST_F(UIControlTest, CloseCallPointsFollowTheSelectedVehicleAndTheMultiplier) {
    // Each row passes 15 to SetScore. Vehicles 0, 3, 4 and 6 replace it with their own points,
    // which the multiplier doubles for 4 and 6 (60 to 120, 100 to 200). For 9 and -1 the 15 passed
    // in stands, and the multiplier leaves it alone.
    const struct {
        int bus;
        bool multiplier;
        int points;
    } cases[] = {{0, false, 10}, {3, false, 40}, {4, false, 60}, {4, true, 120}, {6, false, 100},
                 {6, true, 200}, {9, false, 15}, {9, true, 15},  {-1, true, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "bus " << c.bus << " multiplier " << c.multiplier);
        hudtest::resetHudStatics();
        load(c.bus);
        if (c.multiplier) runMultiplier();
        EXPECT_FALSE(shown(hud()->incrementScore));
        hud()->SetScore(15, true);
        EXPECT_TRUE(shown(hud()->incrementScore));
        EXPECT_EQ(popUpText()->text, "+" + std::to_string(c.points));
        EXPECT_TRUE(log.contains("score " + std::to_string(c.points)));
        // The second pass tells the sum from the single award: with vehicle 4 and the multiplier
        // the pop-up reads "+120" while the total reaches 240.
        hud()->SetScore(15, true);
        EXPECT_EQ(hud()->totalScore, 2 * c.points);
        EXPECT_EQ(hud()->ScoreText->text, std::to_string(2 * c.points));
    }
}

TEST_F(UIControlTest, APassThatIsNoCloseCallChangesNothing) {
    load(4);
    // Comparing the number of log lines catches any new line, not just a score line.
    const std::size_t lines = log.lines().size();
    hud()->SetScore(15, false);
    EXPECT_FALSE(shown(hud()->incrementScore));
    EXPECT_EQ(hud()->totalScore, 0);
    EXPECT_EQ(hud()->ScoreText->text, "0");
    EXPECT_EQ(log.lines().size(), lines);
}

TEST_F(UIControlTest, PopUpsHideThemselvesAndANewCloseCallKeepsItsPopUpUp) {
    load(0);
    hud()->SetScore(15, true);
    // Both pop-ups start at 0 s and the score's is renewed at 0.6 s. At 1.2 s the coin's is gone
    // but the score's, 0.6 s old, must still be up, so the first showing's hide may not close the
    // second. At 1.8 s that one is 1.2 s old and hidden.
    hud()->SetCoins(1);
    seconds(0.6);
    hud()->SetScore(15, true);  // a second close call shows a fresh pop-up
    seconds(0.6);
    EXPECT_TRUE(shown(hud()->incrementScore));
    EXPECT_FALSE(shown(hud()->incrementCoin));
    seconds(0.6);
    EXPECT_FALSE(shown(hud()->incrementScore));
    // The text holds the latest award, not the sum of the two, which would be 20.
    EXPECT_EQ(popUpText()->text, "+10");
}

TEST_F(UIControlTest, CoinsAddUpWithTheirPopUp) {
    load(0);
    hud()->SetCoins(1);
    hud()->SetCoins(2);
    EXPECT_TRUE(shown(hud()->incrementCoin));
    EXPECT_EQ(hud()->totalCoins, 3);
    EXPECT_EQ(hud()->CoinsText->text, "3");
}

TEST_F(UIControlTest, PressedLooksComeAndGoWithTheFinger) {
    load(0);
    // The nitrous control ignores a press on a nearly empty tank, so it is filled before the loop
    // reaches that row.
    NitrousIndicator::NitrousCount = 100;
    UIControl* h = hud();
    const struct {
        const char* name;
        engine::Ref<engine::MeshRenderer> renderer;
        const ControlLooks* looks;
    } controls[] = {
        {"pauseIngame", h->pauseButtonRenderer, &h->pauseButtonTex},
        {"NitrousButton", h->nitrousButtonRenderer, &h->nitrousButton},
        {"BrakeButton", h->brakeRenderer, &h->brakeButtonTex},
        {"CameraChangeAngleBtn", h->CameraChangeAngleRenderer, &h->CameraChangeAngleText},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        const glm::vec2 at = pointOf(c.name);
        input.press(at);
        step();
        EXPECT_TRUE(looksPressed(c.renderer, *c.looks));
        EXPECT_TRUE(h->hit && h->hit->collider->gameObject().name == c.name);
        // Let go away from every control.
        input.release({640.0f, 360.0f});
        step();
        EXPECT_FALSE(looksPressed(c.renderer, *c.looks));
    }
    EXPECT_EQ(world.time().timeScale, 1.0f);  // nothing was released over the pause control
}

TEST_F(UIControlTest, TheBrakeControlLetsGoWhenTheFingerSlidesOntoAnotherControl) {
    load(0);
    BIKECamera* camera = BIKECamera::Static.get();
    const int mode = camera->camIndex;
    press("BrakeButton");
    EXPECT_TRUE(UIControl::isBrakesOn);
    EXPECT_TRUE(bike()->isBreakApply);  // the brake pedal lies over the control
    // The name given to release says where the finger lifts, not which control was held.
    release("CameraChangeAngleBtn");
    EXPECT_FALSE(UIControl::isBrakesOn);
    EXPECT_FALSE(looksPressed(hud()->brakeRenderer, hud()->brakeButtonTex));
    EXPECT_FALSE(bike()->isBreakApply);
    EXPECT_NE(camera->camIndex, mode);  // the release landed on the camera control
}

TEST_F(UIControlTest, TheNitrousControlNeedsMoreThanOneUnitInTheTank) {
    // The limit is strict: a tank of exactly 1 refuses the press and 1.5 accepts it.
    const struct {
        float tank;
        bool pressed;
    } cases[] = {{0.0f, false}, {1.0f, false}, {1.5f, true}, {100.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tank);
        hudtest::resetHudStatics();
        load(0);
        NitrousIndicator::NitrousCount = c.tank;
        NitrousIndicator* meter = NitrousIndicator::Static.get();
        // Starting from 3 makes the return to 1 visible, also in the rows where the press itself
        // is refused.
        playerBIKEControl::isDoubleSpeed = 3.0f;
        press("NitrousButton");
        EXPECT_EQ(looksPressed(hud()->nitrousButtonRenderer, hud()->nitrousButton), c.pressed);
        EXPECT_EQ(meter->isNitrousOn, c.pressed);
        release("NitrousButton");
        EXPECT_FALSE(meter->isNitrousOn);
        EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
    }
}

TEST_F(UIControlTest, AReleaseOverMainMenuReleasesEveryMenuButton) {
    load(0);
    hud()->PausedClick();
    step();
    press("resume");
    EXPECT_TRUE(looksPressed(hud()->buttonRenders[3], hud()->buttonTex));
    // Every button is put into the pressed look by hand. Otherwise the loop below would pass for
    // buttons that had never been pressed.
    for (auto& r : hud()->buttonRenders) r->sharedMaterial = hud()->buttonTex[1];
    // The release as the HUD takes it, looked at before the scene change at the frame's end.
    hud()->upState(pointOf("mainmenu"));
    for (std::size_t i = 0; i < hud()->buttonRenders.size(); ++i)
        EXPECT_FALSE(looksPressed(hud()->buttonRenders[i], hud()->buttonTex)) << i;
    step(2);
    EXPECT_EQ(world.sceneName(), "MainMenu");
    EXPECT_EQ(world.time().timeScale, 1.0f);  // the menu sets its own time going
}

TEST_F(UIControlTest, PauseFreezesTheRunAndTheResumeControlWorksWhileTimeStands) {
    load(0);
    seconds(1.0);
    UIControl* h = hud();
    tap("pauseIngame");
    EXPECT_TRUE(h->isPaused());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_TRUE(shown(h->pauseController));
    for (auto* group : {&h->coinIngameCointainer, &h->distanceInGameContainer, &h->NitrousUiParent,
                        &h->pauseButton})
        EXPECT_FALSE(shown(*group));
    // Position and clock are compared for exact equality afterwards, since at time scale 0 neither
    // may move at all during the five seconds.
    const float z = bikeZ();
    const double gameTime = world.time().time;
    seconds(5.0);
    EXPECT_EQ(bikeZ(), z);
    EXPECT_EQ(world.time().time, gameTime);
    EXPECT_NE(world.find("TiltHint"), nullptr);  // its 3 s are game time

    tap("resume");
    EXPECT_FALSE(h->isPaused());
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(shown(h->pauseController));
    for (auto* group : {&h->coinIngameCointainer, &h->distanceInGameContainer, &h->NitrousUiParent,
                        &h->pauseButton})
        EXPECT_TRUE(shown(*group));
    seconds(0.5);
    EXPECT_GT(bikeZ(), z);
}

TEST_F(UIControlTest, TheHudKeys) {
    load(0);
    NitrousIndicator::NitrousCount = 100;
    UIControl* h = hud();
    for (const char* brakeKey : {"down", "space"}) {
        SCOPED_TRACE(brakeKey);
        input.keyDown(brakeKey);
        step();
        EXPECT_TRUE(UIControl::isBrakesOn);
        EXPECT_TRUE(looksPressed(h->brakeRenderer, h->brakeButtonTex));
        EXPECT_TRUE(bike()->isBreakApply);
        input.keyUp(brakeKey);
        step();
        EXPECT_FALSE(UIControl::isBrakesOn);
        EXPECT_FALSE(looksPressed(h->brakeRenderer, h->brakeButtonTex));
    }
    for (const char* nitrousKey : {"up", "rctrl"}) {
        SCOPED_TRACE(nitrousKey);
        input.keyDown(nitrousKey);
        step();
        EXPECT_TRUE(NitrousIndicator::Static->isNitrousOn);
        EXPECT_TRUE(looksPressed(h->nitrousButtonRenderer, h->nitrousButton));
        // Set away from 1 so that the key's release can be seen to restore it.
        playerBIKEControl::isDoubleSpeed = 2.0f;
        input.keyUp(nitrousKey);
        step();
        EXPECT_EQ(playerBIKEControl::isDoubleSpeed, 1.0f);
        EXPECT_FALSE(looksPressed(h->nitrousButtonRenderer, h->nitrousButton));
        // Cleared here so that the next key's check cannot be met by a value left from this one.
        NitrousIndicator::Static->isNitrousOn = false;
    }
    key("p");
    EXPECT_TRUE(h->isPaused());
    EXPECT_EQ(world.time().timeScale, 0.0f);
    key("p");
    EXPECT_FALSE(h->isPaused());
    EXPECT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(UIControlTest, ThePedalsHoldTheThrottleAndTheBrake) {
    load(0);
    // The pointer to member lets one loop body check either flag on the bike.
    const struct {
        const char* pedal;
        bool playerBIKEControl::*flag;
    } pedals[] = {{"RacePedal", &playerBIKEControl::isAccelerationApply},
                  {"BrakePedal", &playerBIKEControl::isBreakApply}};
    for (const auto& p : pedals) {
        SCOPED_TRACE(p.pedal);
        press(p.pedal);
        // Holding for half a second shows that the flag lasts over many frames, not just the one
        // of the press.
        seconds(0.5);
        EXPECT_TRUE(bike()->*p.flag);
        release(p.pedal);
        EXPECT_FALSE(bike()->*p.flag);
        // A lost focus lets a held pedal go as well.
        press(p.pedal);
        input.releaseAll();
        step();
        EXPECT_FALSE(bike()->*p.flag);
    }
    press("RacePedal");
    seconds(3.0);
    EXPECT_GT(bike()->carSpeed, 6.0f);
}

TEST_F(UIControlTest, ALostFocusPausesARunUnlessTurnedOff) {
    // A setting that was never stored acts like 1, a stored 0 turns the pause off, and a run that
    // has ended does not pause whatever the default.
    const struct {
        int setting;  // -1: never set
        bool ended;
        bool pauses;
    } cases[] = {{-1, false, true}, {1, false, true}, {0, false, false}, {-1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "setting " << c.setting << " ended " << c.ended);
        hudtest::resetHudStatics();
        // A row that paused leaves the time scale at 0, and the next row must start with time
        // running.
        world.setTimeScale(1);
        world.prefs().deleteAll();
        if (c.setting >= 0) world.prefs().setInt(UIControl::kPauseOnFocusLossKey, c.setting);
        load(0);
        if (c.ended) {
            ASSERT_TRUE(crash());
        }
        UIControl::onFocusLost();
        EXPECT_EQ(hud()->isPaused(), c.pauses);
        EXPECT_EQ(world.time().timeScale, c.pauses ? 0.0f : 1.0f);
        EXPECT_EQ(shown(hud()->pauseController), c.pauses);
    }
}

TEST_F(UIControlTest, TheSettingsToggleTurnsTheFocusPauseOffAndOn) {
    load(0);
    hud()->PausedClick();
    step();
    tap("FocusToggle");
    // The fallback is 1, so reading 0 proves that the tap really stored a value.
    EXPECT_EQ(world.prefs().getInt(UIControl::kPauseOnFocusLossKey, 1), 0);
    tap("FocusToggle");
    EXPECT_EQ(world.prefs().getInt(UIControl::kPauseOnFocusLossKey, 1), 1);
}

TEST_F(UIControlTest, RestartWhilePausedReloadsTheRideAtNormalSpeed) {
    load(0);
    hud()->PausedClick();
    step();
    // This reference becomes empty when its object is destroyed, which is how the check after the
    // step tells a reloaded scene from the old one.
    engine::Ref<GamePlayController> before = controller();
    hud()->RestartClick();
    EXPECT_TRUE(shown(hud()->Loading));
    step();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(world.sceneName(), "GamePlay");
    EXPECT_FALSE(before);  // a fresh scene
    EXPECT_FALSE(GamePlayController::isGameEnded);
    step();
    EXPECT_FALSE(hud()->isPaused());
    EXPECT_FALSE(shown(hud()->pauseController));
}

TEST_F(UIControlTest, TheNeedleTrailsTheRidingOrBrakingAngleOfTheVehicle) {
    load(5);
    const float riding = hud()->needleRotations[0] + 5.0f;
    const float braking = hud()->needleRotations[1] + 5.0f;
    seconds(6.0);
    // Riding: within the jitter (-3 .. +1) of the riding angle, plus what is still trailing.
    EXPECT_NEAR(needleAngle(), riding - 1.0f, 3.5f);
    input.keyDown("s");
    seconds(1.0);
    // After one second of braking the needle must be well on its way but not there yet, which
    // rules out a jump straight to the braking angle.
    const float halfway = needleAngle();
    EXPECT_GT(halfway, riding + 20.0f);
    EXPECT_LT(halfway, braking);
    seconds(6.0);
    EXPECT_NEAR(needleAngle(), braking - 1.0f, 8.0f);
}

TEST_F(UIControlTest, TheCrashHidesTheInRunGroupsAndTheEndMenuComesTwoSecondsLater) {
    load(0);
    UIControl* h = hud();
    ASSERT_TRUE(crash());
    for (auto* group : {&h->pauseMenu, &h->coinIngameCointainer, &h->distanceInGameContainer,
                        &h->NitrousUiParent, &h->pauseButton})
        EXPECT_FALSE(shown(*group));
    // The two waits bracket the delay: still hidden at 1.9 s, shown by 2.1 s.
    seconds(1.9);
    EXPECT_FALSE(shown(h->GameEndMenu));
    seconds(0.2);
    EXPECT_TRUE(shown(h->GameEndMenu));
    // The end buttons slide in and then work.
    seconds(1.2);
    tap("fShare");
    EXPECT_TRUE(log.contains("fb share post"));
    // Fatal, because the next line indexes the first entry.
    ASSERT_EQ(world.platform().openedUrls().size(), 1u);
    EXPECT_EQ(world.platform().openedUrls()[0], scenes::kSocialPageAddress);
    tap("PlayAgain");
    step();
    EXPECT_EQ(world.sceneName(), "GamePlay");
    EXPECT_FALSE(GamePlayController::isGameEnded);
}

TEST_F(UIControlTest, TheDumpCarriesTheHudAndTallyCounts) {
    load(0);
    hud()->SetScore(15, true);
    hud()->SetCoins(2);
    const auto ride = ride::rideDumpSection();
    // Vehicle 0 earns 10 for a close call, not the 15 passed in. The final score stays 0 because
    // no tally has run.
    EXPECT_EQ(ride["totalScore"], 10);
    EXPECT_EQ(ride["totalCoins"], 2);
    EXPECT_EQ(ride["finalScore"], 0);
}

}  // namespace
