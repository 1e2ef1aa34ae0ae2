// The level selection scene with any number of levels: a page of buttons at a time, every
// level reachable, opening on the page of the last level opened; no levels, or a count that is
// none, leave nothing to play.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/button.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/screen_text.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "common/level_flow.h"
#include "shell/selection_scene_buttons.h"
#include "common/vexa_gameplay_settings.h"
#include "run_ui/hud_fixture.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class LevelPages : public testing::Test {
protected:
    LevelPages() { app::setUpGame(world); }
    ~LevelPages() override {
        level_flow::endLevels();
        VEXAGameplaySettings::discardInstance();
    }
    // The level count comes from the gameplay settings, which the ad orchestrator copies into
    // the store as it starts; `stored` is what the store holds before that.
    SelectionSceneButtons* open(int total, int unlocked, std::optional<int> stored = {}) {
        shipped.write(
            VEXAGameplaySettings::AssetFile,
            R"({"asset": "VEXAGameplaySettings", "TotalLevels": )" + std::to_string(total) + "}");
        VEXAGameplaySettings::discardInstance();
        world.prefs().setInt("TotalLevels", stored.value_or(total));
        world.prefs().setInt("UnlockedLevelsCount", unlocked);
        EXPECT_TRUE(world.loadSceneNow("LevelSelection"));
        world.runFrames(1, kStep);
        return world.findObjectOfType<SelectionSceneButtons>();
    }
    void press(const char* operation, engine::Arg arg = {}) {
        world.find("LevelSelection")->sendMessage(operation, arg);
        world.runFrames(1, kStep);
    }
    // The numbers on the buttons shown, and which of them are open.
    std::vector<std::string> shown(SelectionSceneButtons& s) {
        std::vector<std::string> out;
        for (auto& b : s.LevelButtons)
            if (b->gameObject().activeSelf()) out.push_back(b->t->text);
        return out;
    }
    std::string text(const char* name) {
        return world.findIncludingHidden(name)->getComponent<engine::ScreenText>()->text;
    }
    bool visible(const char* name) { return world.findIncludingHidden(name)->activeSelf(); }

    TempDir shipped;
    ScopedEnv env{"TILTRIDE_SHIPPED_DATA_DIR", shipped.path().string()};
    engine::ScopedLogCapture log;
    engine::World world;
};

std::vector<std::string> numbers(int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) out.push_back(std::to_string(n));
    return out;
}

TEST_F(LevelPages, FortyFiveLevelsAreThreePagesAndEveryOneCanBePlayed) {
    SelectionSceneButtons* s = open(45, 45);
    // Opens on the page of the last level opened, with it chosen.
    EXPECT_EQ(text("LevelsPage"), "PAGE 3 / 3");
    EXPECT_EQ(shown(*s), numbers(41, 45));
    EXPECT_EQ(s->sLevelNo, 44);
    // The keys start on it too, so Enter then PLAY rides it.
    ASSERT_NE(world.ui().focusedButton(), nullptr);
    EXPECT_EQ(world.ui().focusedButton()->gameObject().name, "Level4");
    press("NextPage");  // the last page stays
    EXPECT_EQ(text("LevelsPage"), "PAGE 3 / 3");
    press("PreviousPage");
    press("PreviousPage");
    EXPECT_EQ(text("LevelsPage"), "PAGE 1 / 3");
    EXPECT_EQ(shown(*s), numbers(1, 20));
    press("PreviousPage");
    EXPECT_EQ(text("LevelsPage"), "PAGE 1 / 3");
    press("NextPage");
    EXPECT_EQ(shown(*s), numbers(21, 40));
    press("PageButtonSelected", engine::Arg(19));
    EXPECT_EQ(s->sLevelNo, 39);
    press("NextButtonPressed");
    EXPECT_EQ(world.prefs().getInt("SelectedLevel"), 39);
    EXPECT_TRUE(level_flow::active());
}

TEST_F(LevelPages, AMillionLevelsOpenWhereThePlayerIsAndLockWhatIsNotOpen) {
    SelectionSceneButtons* s = open(1'000'000, 500'000);
    EXPECT_EQ(text("LevelsPage"), "PAGE 25000 / 50000");
    EXPECT_EQ(s->sLevelNo, 499'999);
    EXPECT_EQ(shown(*s), numbers(499'981, 500'000));
    press("NextPage");
    EXPECT_EQ(shown(*s), numbers(500'001, 500'020));
    for (auto& b : s->LevelButtons) EXPECT_TRUE(b->locked()) << b->t->text;
    EXPECT_FALSE(s->LevelButtons[0]->gameObject().getComponent<engine::Button>()->interactable);
    EXPECT_NE(text("Goal").find("LEVEL 500000: RIDE 250000500 M"), std::string::npos)
        << text("Goal");
}

TEST_F(LevelPages, TenLevelsAreOnePageWithoutPageControls) {
    SelectionSceneButtons* s = open(10, 1);
    EXPECT_EQ(shown(*s), numbers(1, 10));
    EXPECT_FALSE(visible("LevelsPage"));
    EXPECT_FALSE(visible("LevelsNextPage"));
    EXPECT_FALSE(visible("LevelsPreviousPage"));
    EXPECT_EQ(s->sLevelNo, 0);
    EXPECT_FALSE(s->LevelButtons[0]->locked());
    EXPECT_TRUE(s->LevelButtons[1]->locked());
}

TEST_F(LevelPages, NoLevelsLeaveNothingToPlayAndACountThatIsNoneTakesTheSettings) {
    // The gameplay settings count no levels.
    SelectionSceneButtons* s = open(0, 1);
    EXPECT_TRUE(shown(*s).empty());
    EXPECT_EQ(text("Goal"), "THERE ARE NO LEVELS TO PLAY");
    EXPECT_FALSE(world.find("PlayLevel")->getComponent<engine::Button>()->interactable);
    press("NextButtonPressed");
    world.runFrames(2, kStep);
    EXPECT_EQ(world.sceneName(), "LevelSelection");
    EXPECT_FALSE(level_flow::active());
    EXPECT_TRUE(log.contains("Level selection: level 0 is not open; nothing to play"));

    // A damaged store's count, with the settings' ten levels.
    s = open(10, 1, -5);
    EXPECT_EQ(shown(*s), numbers(1, 10));
    EXPECT_TRUE(log.contains(
        "Level selection: \"TotalLevels\" -5 is no count of levels; using the gameplay "
        "settings' 10"));
}

}  // namespace

namespace {

// A full page (four rows of five) with its page buttons, under the title and over the chosen
// level's goal and the buttons at the foot, each clear of the others and on the screen, on every
// window shape: the shortest canvas (720 high, at 16:9 and wider) leaves the least room.
TEST_F(LevelPages, AFullPageLeavesTheTitleTheGoalAndTheButtonsClear) {
    for (glm::vec2 shape : hudtest::kWindowShapes) {
        SCOPED_TRACE(hudtest::shapeName(shape));
        world.cameras().setScreenSize(shape);
        open(45, 1);
        std::vector<std::string> names{
            "Title",     "LevelsPage", "LevelsNextPage", "LevelsPreviousPage", "Goal",
            "PlayLevel", "LevelsBack", "LevelsStore",    "LevelsProducts"};
        for (int i = 0; i < 20; ++i) names.push_back("Level" + std::to_string(i));
        std::vector<engine::ScreenRect> rects;
        for (const std::string& name : names) {
            engine::GameObject* o = world.find(name);
            ASSERT_NE(o, nullptr) << name;
            const engine::ScreenRect r =
                hudtest::inWindowPixels(engine::RectTransform::screenRectOf(*o), shape);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= shape.x &&
                        r.y + r.height <= shape.y)
                << name << " " << hudtest::describe(r);
            rects.push_back(r);
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            for (std::size_t j = i + 1; j < names.size(); ++j)
                EXPECT_FALSE(hudtest::overlap(rects[i], rects[j]))
                    << names[i] << " " << hudtest::describe(rects[i]) << " vs " << names[j] << " "
                    << hudtest::describe(rects[j]);
    }
}

}  // namespace
