// The ride's panels by keyboard and gamepad alone: the pause panel, the end screen and the
// first-time help panel take the focus while they are up, and leave the keys to the ride while
// it is ridden.
#include <gtest/gtest.h>

#include <string>

#include "app/input_script.h"
#include "engine/button.h"
#include "engine/ui.h"
#include "run_ui/help_controller.h"
#include "run_ui/hud_fixture.h"

namespace {

class PanelKeys : public hudtest::HudFixture {
protected:
    std::string focus() {
        engine::Button* b = world.ui().focusedButton();
        return b ? b->gameObject().name : "none";
    }
};

TEST_F(PanelKeys, ThePausePanelResumesAndLeavesByKeysAndTheRideKeepsItsKeys) {
    world.prefs().setInt(HelpController::kShownKey, 1);  // no help panel
    load();
    input.keyDown("w");
    seconds(1.0);
    EXPECT_EQ(focus(), "none") << "riding: the arrows and Space are the ride's";
    const float before = bike()->currentSpeed;
    key("up");
    key("space");
    EXPECT_NE(bike()->currentSpeed, before);

    key("p");
    ASSERT_TRUE(hud()->isPaused());
    EXPECT_EQ(focus(), "resume");
    key("down");
    EXPECT_EQ(focus(), "mainmenu");
    key("up");
    EXPECT_EQ(focus(), "resume");
    key("enter");
    EXPECT_FALSE(hud()->isPaused());
    EXPECT_EQ(world.time().timeScale, 1.0f);

    key("p");
    key("escape");  // a gamepad's B: RESUME is the panel's cancel
    EXPECT_FALSE(hud()->isPaused());

    key("p");
    key("down");
    key("pad_a");
    step();
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(PanelKeys, TheEndScreenPlaysAgainOrLeavesByKeys) {
    world.prefs().setInt(HelpController::kShownKey, 1);
    load();
    toTheEndScreen();
    EXPECT_EQ(focus(), "PlayAgain");
    key("right");
    EXPECT_EQ(focus(), "mainmenu");
    key("right");
    EXPECT_EQ(focus(), "fShare");
    key("tab");
    EXPECT_EQ(focus(), "PlayAgain") << "Tab goes round";
    key("enter");
    step();
    EXPECT_EQ(world.sceneName(), "GamePlay");
    EXPECT_FALSE(GamePlayController::isGameEnded) << "a new ride";
    EXPECT_FALSE(shown(hud()->GameEndMenu));

    toTheEndScreen();
    key("escape");  // MAIN MENU is the end screen's cancel
    step();
    EXPECT_EQ(world.sceneName(), "MainMenu");
}

TEST_F(PanelKeys, TheHelpPanelHoldsTheFocusOnItsCloseControl) {
    world.prefs().setInt(HelpController::kShownKey, 0);  // a first launch
    load();
    input.keyDown("w");
    HelpController* help = world.findObjectOfType<HelpController>();
    ASSERT_TRUE(stepUntil([&] { return shown(help->Help); }, 8.0));
    EXPECT_EQ(focus(), "Close");
    key("left");
    key("tab");
    EXPECT_EQ(focus(), "Close") << "its one button";
    key("space");
    EXPECT_FALSE(shown(help->Help));
    EXPECT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(focus(), "none");
}

// The same through the headless runner's script: pause, down to MAIN MENU, Enter.
TEST_F(PanelKeys, AScriptLeavesThePausedRideForTheMenuByKeysAlone) {
    world.prefs().setInt(HelpController::kShownKey, 1);
    app::ScriptError error;
    auto script = app::InputScript::parse(
        "0 key down w\n1 key down p\n1.05 key up p\n1.2 key down down\n1.25 key up down\n"
        "1.4 key down enter\n1.45 key up enter\n",
        "keys.txt", world.scenes(), error);
    ASSERT_TRUE(script) << error.message;
    world.setInputSource(&*script);
    ASSERT_TRUE(world.loadSceneNow("GamePlay"));
    seconds(1.3);
    EXPECT_TRUE(hud()->isPaused());
    EXPECT_EQ(focus(), "mainmenu");
    seconds(0.3);
    EXPECT_EQ(world.sceneName(), "MainMenu");
    world.setInputSource(&input);
}

}  // namespace
