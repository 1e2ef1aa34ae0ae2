// The back key and the exit dialogues: open, close, quit and leave the ride, with the slowed
// time while a dialogue is open and the moments the ads hear of; the direct back handlers.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_setup.h"
#include "engine/game_object.h"
#include "engine/layer_stack.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/ride_fixture.h"
#include "shell/back_handlers.h"
#include "shell/exit_dialogue.h"
#include "common/game_moments.h"

namespace {

// One frame at 60 frames a second. Each runFrames call in this file passes it.
constexpr float kStep = 1.0f / 60.0f;

template <class Buttons>
engine::Prefab dialogue(const char* name) {
    // The factory keeps only the pointer to the name, so the name has to outlive the prefab; the
    // callers pass string literals. The copy the game opens is found under this name with
    // "(Clone)" added.
    return {name, [name](engine::World& w) {
                engine::GameObject* o = w.createObject(name);
                o->addComponent<Buttons>();
                return o;
            }};
}

// Three small scenes, each holding one "Back" object with the handler under test. The constructor
// only registers them, so a test first loads one and runs a frame before it presses back.
class ExitDialogues : public ::testing::Test {
protected:
    ExitDialogues() {
        app::setUpGame(world);
        world.setInputSource(&input);
        // The callback writes to heard through this. heard_ is declared after heard, so it is
        // destroyed first, while the vector still exists.
        heard_ = moments::channel().subscribe([this](GameMoment m) { heard.push_back(m); });
        world.scenes().add("TestMenu", [](engine::World& w) {
            auto* back = w.createObject("Back")->addComponent<MainMenuBackHandler>();
            back->ExitDialogue = dialogue<ExitButtonMainMenuHandler>("MenuExitDialogue");
        });
        world.scenes().add("TestRide", [](engine::World& w) {
            auto* back = w.createObject("Back")->addComponent<GamePlaySceneBackHandler>();
            back->ExitDialogue = dialogue<ExitButtonGameplayHandler>("RideExitDialogue");
        });
        // This handler gets a scene name instead of a dialogue. It names TestMenu, registered
        // above, so that the direct jump has somewhere to land.
        world.scenes().add("TestSelection", [](engine::World& w) {
            w.createObject("Back")->addComponent<SelectionScreenBackHandler>()->MainMenuSceneName =
                "TestMenu";
        });
    }
    // Press and release each get a frame of their own, so the next call is a new press and not a
    // key still held down.
    void back() {
        input.press("escape");
        world.runFrames(1, kStep);
        input.release("escape");
        world.runFrames(1, kStep);
    }
    int count(GameMoment m) { return static_cast<int>(std::count(heard.begin(), heard.end(), m)); }

    engine::ScopedLogCapture log;
    engine::World world;
    ridetest::ScriptedInput input;
    std::vector<GameMoment> heard;

private:
    engine::Subscription heard_;
};

TEST_F(ExitDialogues, BackOpensAndClosesTheMenuDialogueAndYesQuits) {
    ASSERT_TRUE(world.loadSceneNow("TestMenu"));
    world.runFrames(1, kStep);
    // The second round shows that closing leaves the handler ready to open again. Four presses
    // make two openings, and so two moments.
    for (int round = 0; round < 2; ++round) {
        back();
        ASSERT_NE(world.find("MenuExitDialogue(Clone)"), nullptr);
        EXPECT_FLOAT_EQ(world.time().timeScale, 0.01f);
        back();
        EXPECT_EQ(world.find("MenuExitDialogue(Clone)"), nullptr);
        EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    }
    EXPECT_EQ(count(GameMoment::MainMenuExitDialogue), 2) << "once per opening";
    EXPECT_EQ(log.count("Instantiating Exit Dialogue"), 2);
    EXPECT_EQ(log.count("Destroy Exit Dialogue"), 2);

    back();
    // The message stands in for a tap on the dialogue's button. No frame runs before the checks,
    // so the quit request and the restored time have to come from the call itself.
    world.find("MenuExitDialogue(Clone)")->sendMessage("ExitGameplayYesPressed");
    EXPECT_TRUE(world.platform().quitRequested());
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_EQ(log.count("Quting Application"), 1);
}

TEST_F(ExitDialogues, NoInARideRemovesOnlyItsOwnHoldAndYesGoesToTheMenuThroughTheLoader) {
    ASSERT_TRUE(world.loadSceneNow("TestRide"));
    world.runFrames(1, kStep);
    // Something else holds the ride still (as an ad on screen does).
    const auto held = world.layers().hold(0.0f, "Stopped");
    back();
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f) << "the lowest hold wins";
    world.layers().release(held);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.01f);
    // The other hold is back before No is pressed. If No simply set the time to 1 instead of
    // dropping the dialogue's own hold, the ride would start to run here.
    const auto again = world.layers().hold(0.0f, "Stopped");
    world.find("RideExitDialogue(Clone)")->sendMessage("ExitGameplayNoPressed");
    world.runFrames(1, kStep);
    EXPECT_EQ(world.find("RideExitDialogue(Clone)"), nullptr);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f) << "still held, not running under the hold";
    world.layers().release(again);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f) << "nothing held: the ride's own speed";

    back();  // the dialogue No removed is gone: the next back opens a fresh one
    ASSERT_NE(world.find("RideExitDialogue(Clone)"), nullptr);
    EXPECT_EQ(count(GameMoment::GameplayExitDialogue), 2);
    world.find("RideExitDialogue(Clone)")->sendMessage("ExitGameplayYesPressed");
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    // The target's name is stored and the time restored within the call. The scene changes by the
    // next frame, and then to the loader, not yet to the menu.
    EXPECT_EQ(world.prefs().getString("VEXASceneToLoadName"), "MainMenu");
    EXPECT_EQ(count(GameMoment::BackToMainMenu), 1);
    world.runFrames(1, kStep);
    EXPECT_EQ(world.sceneName(), "VEXAInGameLoadingAnimated");
}

TEST_F(ExitDialogues, DirectBackSkipsTheLoaderAndLeavesTheTimeAlone) {
    ASSERT_TRUE(world.loadSceneNow("TestSelection"));
    world.runFrames(1, kStep);
    EXPECT_EQ(count(GameMoment::SelectionScreenEntered), 1);
    // 0.5 is neither the normal 1 nor the dialogue's 0.01, so any change the handler made to the
    // time would show.
    world.setTimeScale(0.5f);
    back();
    EXPECT_EQ(world.sceneName(), "TestMenu");
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);
    EXPECT_EQ(log.count("selectionscene Back1 "), 1);
}

}  // namespace
