// The first-time help panel in the gameplay scene: it opens 7 s in beside, never over, the first
// hint; the run stands still while it is open, whichever way the player closes it (its control,
// Enter, Escape); the pause panel keeps a run paused that the help panel let go; a second launch
// rides on.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/image.h"
#include "run_ui/help_controller.h"
#include "run_ui/hud_fixture.h"

namespace {

using hudtest::HudFixture;

class HelpPanel : public HudFixture {
protected:
    HelpController* help() { return world.findObjectOfType<HelpController>(); }
    bool open() { return help()->Help && help()->Help->activeInHierarchy(); }
    float bikeZ() { return bike()->gameObject().transform().position().z; }
    // Riding from the start, up to the panel's opening.
    void rideToThePanel() {
        world.prefs().setInt(HelpController::kShownKey, 0);  // a first launch
        load();
        loadedAt = world.time().unscaledTime;
        input.keyDown("w");
        ASSERT_TRUE(stepUntil([this] { return open(); }, 8.0));
    }
    // Time stands still: the bike does not move over a second of frames.
    bool standsStill() {
        const float z = bikeZ();
        seconds(1.0);
        return world.time().timeScale == 0.0f && bikeZ() == z;
    }
    bool ridesOn() {
        const float z = bikeZ();
        seconds(0.5);
        return world.time().timeScale == 1.0f && bikeZ() > z + 1.0f;
    }
    glm::vec2 closeControl() {
        engine::Transform* close = help()->Help->transform().find("Close");
        EXPECT_NE(close, nullptr);
        return close ? close->gameObject().getComponent<engine::Button>()->screenRect().center()
                     : glm::vec2(-1.0f);
    }

    double loadedAt = 0;
};

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(HelpPanel, OpensBesideTheFirstHintAndHoldsTheRunUntilClosedEachWay) {
    enum class Close { Control, Enter, Escape };
    for (Close how : {Close::Control, Close::Enter, Close::Escape}) {
        SCOPED_TRACE(static_cast<int>(how));
        TearDown();
        SetUp();
        rideToThePanel();
        EXPECT_NEAR(world.time().unscaledTime - loadedAt, HelpController::kDelay, 0.05);

        engine::GameObject* hint = world.find("Hint0");
        ASSERT_NE(hint, nullptr);
        ASSERT_TRUE(hint->activeInHierarchy()) << "the first hint is up from 4 s";
        const auto* panelImage = help()->Help->getComponent<engine::Image>();
        EXPECT_FALSE(
            overlap(panelImage->screenRect(), hint->getComponent<engine::Image>()->screenRect()));

        EXPECT_TRUE(standsStill());
        EXPECT_TRUE(open());
        switch (how) {
            case Close::Control:
                input.press(closeControl());
                step();
                input.release(closeControl());
                step();
                break;
            case Close::Enter:
                key("enter");
                break;
            case Close::Escape:
                key("escape");
                break;
        }
        EXPECT_FALSE(open());
        EXPECT_TRUE(ridesOn());
    }
}

TEST_F(HelpPanel, ThePausePanelAndTheHelpPanelEachKeepTheRunHeld) {
    rideToThePanel();
    // The help panel has the keys: P does not pause under it.
    key("p");
    EXPECT_FALSE(hud()->isPaused());
    EXPECT_TRUE(open());
    EXPECT_TRUE(standsStill());

    // Paused over it all the same (a script's pause) and resumed: the help panel still holds
    // the run.
    hud()->PausedClick();
    EXPECT_TRUE(hud()->isPaused());
    key("p");
    EXPECT_FALSE(hud()->isPaused());
    EXPECT_TRUE(open());
    EXPECT_TRUE(standsStill());

    // Paused again: the keys are the pause panel's meanwhile, so Enter presses its RESUME (the
    // focus is there) and leaves the help panel open and holding the run.
    hud()->PausedClick();
    key("enter");
    EXPECT_FALSE(hud()->isPaused());
    EXPECT_TRUE(open());
    EXPECT_TRUE(standsStill());
    // The help panel closed from behind the pause panel does not resume the run.
    hud()->PausedClick();
    help()->Hide();
    EXPECT_FALSE(open());
    EXPECT_TRUE(standsStill());
    key("p");
    EXPECT_TRUE(ridesOn());
}

TEST_F(HelpPanel, ASecondLaunchRidesOnPastSevenSeconds) {
    world.prefs().setInt(HelpController::kShownKey, 1);
    load();
    input.keyDown("w");
    seconds(HelpController::kDelay + 0.5);
    EXPECT_FALSE(open());
    EXPECT_FALSE(help()->holdingRun);
    EXPECT_TRUE(ridesOn());
}

}  // namespace
