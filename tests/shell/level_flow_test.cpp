// The level flow: the level selection unlocks levels one by one, a completed level unlocks
// the next, next on the last level replays it, and the rotating hints never repeat at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "common/game_moments.h"
#include "shell/gameplay_screens_handler.h"
#include "common/level_flow.h"
#include "shell/level_selection_button.h"
#include "shell/random_help.h"
#include "shell/refresh_level_no_on_start.h"
#include "shell/selection_scene_buttons.h"

namespace {

// Sixty of these make one second, which is how the hint test below counts its 20 s.
constexpr float kStep = 1.0f / 60.0f;

// Builds its objects straight into a world instead of loading the game's scenes. Each test builds
// what it needs and then runs a frame before it checks the result.
class LevelFlow : public ::testing::Test {
protected:
    LevelFlow() {
        app::setUpGame(world);
        // A fixed seed gives the hints the same order on each run.
        world.random().setSeed(5);
        // Levels are numbered from 0, so with ten of them the last is level 9.
        world.prefs().setInt("TotalLevels", 10);
        heard_ = moments::channel().subscribe([this](GameMoment m) { heard.push_back(m); });
    }
    // The level flow's state and the screens' Instance are static and outlive this world. Without
    // the reset the next test in the same process would start with levels active and a pointer to
    // a destroyed handler.
    ~LevelFlow() override {
        level_flow::endLevels();
        GameplayScreensHandler::Instance = nullptr;
    }
    // A level selection with one layout of `levels` buttons, each with its lock icon.
    SelectionSceneButtons* selection(int levels) {
        // The scope stays open until the function returns, so the layout, the locks and the
        // component's own fields are all in place before it closes.
        engine::World::BuildScope build(world);
        auto* s = world.createObject("Selection")->addComponent<SelectionSceneButtons>();
        engine::GameObject* layout = world.createObject("Layout");
        for (int i = 0; i < levels; ++i) {
            // Each button is a child of the layout and each lock a child of its button. The names
            // count from 0, so "Lock1" belongs to the second level.
            engine::GameObject* b =
                world.createObject("Level" + std::to_string(i), &layout->transform());
            b->addComponent<engine::Button>();
            auto* button = b->addComponent<LevelSelectionButton>();
            button->Lock = world.createObject("Lock" + std::to_string(i), &b->transform());
        }
        s->LevelButtonStyleParents = {layout, nullptr};  // the settings pick layout 0
        return s;
    }
    GameplayScreensHandler* screens() {
        engine::World::BuildScope build(world);
        // Nothing here hands these objects to the handler. It has to pick them up itself, so they
        // are made before it and their names matter.
        for (const char* name : {"PauseScreen", "GameCompleteScreen", "GameFailScreen"})
            world.createObject(name);
        return world.createObject("Screens")->addComponent<GameplayScreensHandler>();
    }
    // One flag per level, in the order of the buttons, so a test can compare the whole row at
    // once.
    std::vector<bool> playable(SelectionSceneButtons& s) {
        std::vector<bool> out;
        for (auto& b : s.LevelButtons) out.push_back(!b->locked());
        return out;
    }
    int unlocked() { return world.prefs().getInt("UnlockedLevelsCount"); }

    engine::ScopedLogCapture log;
    engine::World world;
    std::vector<GameMoment> heard;

private:
    engine::Subscription heard_;
};

TEST_F(LevelFlow, AFreshInstallUnlocksTheFirstLevelOnlyAndThenOneMorePerCompletedLevel) {
    SelectionSceneButtons* s = selection(10);
    world.runFrames(1, kStep);
    // The count was never stored, so the 1 comes from the selection's first frame.
    EXPECT_EQ(unlocked(), 1);
    std::vector<bool> expected(10, false);
    expected[0] = true;
    EXPECT_EQ(playable(*s), expected);
    EXPECT_TRUE(world.find("Lock1")->activeSelf());
    EXPECT_FALSE(s->LevelButtons[1]->gameObject().getComponent<engine::Button>()->interactable);

    // Completing a level unlocks the next only when it was the last unlocked, never past the
    // last level.
    GameplayScreensHandler* h = screens();
    world.runFrames(1, kStep);
    // The selected level counts from 0 and the unlocked levels from 1, so a level is the last
    // unlocked when selected + 1 equals the count. {0, 1} gives 2; {0, 2} replays an older level
    // and stays at 2; {8, 9} opens the tenth; {9, 10} has nothing left to open.
    const struct {
        int selected, unlockedBefore, unlockedAfter;
    } cases[] = {{0, 1, 2}, {0, 2, 2}, {1, 2, 3}, {9, 10, 10}, {8, 9, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        world.prefs().setInt("SelectedLevel", c.selected);
        world.prefs().setInt("UnlockedLevelsCount", c.unlockedBefore);
        // The case before left the screen up. Hiding it lets each case prove that the completion
        // shows it.
        h->GCScreen->setActive(false);
        GameplayScreensHandler::LevelDidCompleted();
        EXPECT_EQ(unlocked(), c.unlockedAfter);
        EXPECT_TRUE(h->GCScreen->activeSelf());
        EXPECT_FLOAT_EQ(world.time().timeScale, GameplayScreensHandler::kStoppedTimeScale);
    }
    // One per case: replaying an older level or the last one is reported too.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), GameMoment::GameComplete), 5);
}

TEST_F(LevelFlow, TheInLevelScreensPauseFailAndMoveOn) {
    GameplayScreensHandler* h = screens();
    world.runFrames(1, kStep);
    EXPECT_FALSE(h->PauseScreen->activeSelf()) << "screens start hidden";
    h->PauseButtonPressed();
    // A second press while paused must not report a second pause. The doubled LevelDidFailed below
    // checks the same for a failure.
    h->PauseButtonPressed();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), GameMoment::GamePaused), 1);
    h->ResumeButtonPressed();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
    EXPECT_FALSE(h->PauseScreen->activeSelf());

    GameplayScreensHandler::LevelDidFailed();
    GameplayScreensHandler::LevelDidFailed();
    EXPECT_TRUE(h->GFScreen->activeSelf());
    EXPECT_EQ(std::count(heard.begin(), heard.end(), GameMoment::GameFail), 1);

    // Level 9 is the last of the ten, and a step to 10 would name a level that does not exist.
    world.prefs().setInt("SelectedLevel", 9);
    h->NextLevelButtonPressed();  // the last level: replayed
    EXPECT_EQ(world.prefs().getInt("SelectedLevel"), 9);
    EXPECT_EQ(world.prefs().getString("VEXASceneToLoadName"), "Gameplay");
    EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f);
}

TEST_F(LevelFlow, TheLevelLabelAndTheChosenLevelAreWhatWasPicked) {
    // A stored count of 3 opens positions 0 to 2. The selected level 4 is still locked, which does
    // not matter to the label: it shows the stored number as it is, with no 1 added.
    world.prefs().setInt("UnlockedLevelsCount", 3);
    world.prefs().setInt("SelectedLevel", 4);
    {
        engine::World::BuildScope build(world);
        engine::GameObject* label = world.createObject("Label");
        label->addComponent<engine::ScreenText>();
        label->addComponent<RefreshLevelNoOnStart>();
    }
    SelectionSceneButtons* s = selection(10);
    world.runFrames(1, kStep);
    EXPECT_EQ(playable(*s), (std::vector<bool>{true, true, true, false, false, false, false, false,
                                               false, false}));
    EXPECT_EQ(world.find("Label")->getComponent<engine::ScreenText>()->text, "Level 4");
    // The pick and the next button are two messages, sent in the order a player would tap them.
    // The level is checked after both.
    world.find("Selection")->sendMessage("LevelDidSelected", engine::Arg(2));
    world.find("Selection")->sendMessage("NextButtonPressed");
    EXPECT_EQ(world.prefs().getInt("SelectedLevel"), 2);
    EXPECT_TRUE(level_flow::active());
    EXPECT_EQ(world.prefs().getString("VEXASceneToLoadName"), "Gameplay");
}

TEST_F(LevelFlow, HintsNeverRepeatAtOnceAndASingleHintComesBack) {
    const struct {
        std::vector<std::string> texts;
    } cases[] = {{{"A", "B"}}, {{"Only"}}, {{"A", "B", "C"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.texts.size());
        RandomHelp* help = nullptr;
        {
            engine::World::BuildScope build(world);
            engine::GameObject* o = world.createObject("Hints");
            o->addComponent<engine::ScreenText>();
            o->addComponent<KAV_UIFade>();
            help = o->addComponent<RandomHelp>();
            help->texts = c.texts;
            help->DelayPerText = 2.0f;
        }
        std::vector<std::string> seen;
        for (int frame = 0; frame < 60 * 20; ++frame) {
            world.runFrames(1, kStep);
            const std::string& shown = help->Display->text;
            // Only a change adds an entry, so a hint shown twice running would not appear as a
            // pair. It would show as a shorter list, which the count of 8 below is there to catch.
            if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        }
        if (c.texts.size() == 1) {
            // One entry means that the text read "Only" after each of the 1200 frames, with no
            // blank in between.
            EXPECT_EQ(seen, (std::vector<std::string>{"Only"}));
        } else {
            EXPECT_GE(seen.size(), 8u) << "a change every 2 s over 20 s";
            if (c.texts.size() == 2) {
                for (std::size_t i = 2; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[i - 2]);
            }
        }
        // The hints of this case are gone before the next case builds an object of the same name.
        world.destroy(&help->gameObject());
        world.runFrames(1, kStep);
    }
}

}  // namespace
