// A level ridden in the gameplay scene: reaching the goal opens the next level at once (a game
// left on the gift card keeps it), the ride's exit dialogue says what is true of the coins,
// and the complete screen says what became of the next level.
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_initializer.h"
#include "ads/ad_network_simulation.h"
#include "engine/screen_text.h"
#include "scenes/menu_dialogues.h"
#include "ride/ride_fixture.h"
#include "shell/exit_dialogue.h"
#include "shell/gameplay_screens_handler.h"
#include "common/level_flow.h"
#include "shell/level_goal.h"

using ridetest::RideFixture;

namespace {

class LevelRide : public RideFixture {
protected:
    ~LevelRide() override {
        level_flow::endLevels();
        // A completed level may have left an ad on screen, which holds the next test's clock.
        AdNetworkSimulation::resetStaticState();
        AdInitializer::resetStaticState();
    }

    // Level `level` of `total`, `unlocked` of them open, ridden (throttle held, through the
    // traffic) until its goal is reached.
    void rideToTheGoal(int level, int total, int unlocked) {
        // As the screens' restart leaves the game: at its pace, no key held.
        world.setTimeScale(1);
        input.release("w");
        step();
        level_flow::beginLevels();
        world.prefs().setInt("TotalLevels", total);
        world.prefs().setInt("UnlockedLevelsCount", unlocked);
        world.prefs().setInt("SelectedLevel", level);
        load();
        ghostRider();
        input.press("w");
        LevelGoal* goal = world.findObjectOfType<LevelGoal>();
        ASSERT_NE(goal, nullptr);
        ASSERT_TRUE(stepUntil([&] { return goal->Reached; }, 240))
            << GamePlayController::distanceTravelled << " m of " << goal->Goal << " in "
            << world.time().unscaledTime << " s";
        step(2);
    }
    engine::GameObject* screen(const char* name) { return world.findIncludingHidden(name); }
    std::string text(const char* name) {
        engine::GameObject* o = world.findIncludingHidden(name);
        auto* t = o ? o->getComponent<engine::ScreenText>() : nullptr;
        return t ? t->text : "(none)";
    }
    ExitButtonGameplayHandler* exitDialogue() {
        return world.findObjectOfType<ExitButtonGameplayHandler>();
    }
};

TEST_F(LevelRide, TheGoalOpensTheNextLevelAtOnce) {
    rideToTheGoal(0, 10, 1);
    ASSERT_TRUE(screen("RandomCardScreen")->activeSelf());
    EXPECT_FALSE(screen("GameCompleteScreen")->activeSelf());
    // Before any card is picked: a game closed here keeps the level.
    EXPECT_EQ(world.prefs().getInt("UnlockedLevelsCount"), 2);
}

TEST_F(LevelRide, TheRidesExitDialogueOpenedAfterTheGoalSaysTheCoinsAreBanked) {
    rideToTheGoal(0, 10, 1);
    // The screens take the back key while they are up; the dialogue, wherever it opens from
    // after the goal, says what is true.
    {
        engine::World::BuildScope build(world);
        world.instantiate(scenes::gameplayExitDialogueTemplate());
    }
    step(2);
    ASSERT_NE(exitDialogue(), nullptr);
    EXPECT_EQ(exitDialogue()->Message->text, ExitButtonGameplayHandler::kCoinsBanked);
}

TEST_F(LevelRide, LeavingARideBeforeItsGoalSaysTheCoinsAreNotBanked) {
    level_flow::beginLevels();
    world.prefs().setInt("TotalLevels", 10);
    world.prefs().setInt("SelectedLevel", 0);
    load();
    step(30);
    input.press("escape");
    step(2);
    ASSERT_NE(exitDialogue(), nullptr);
    EXPECT_EQ(exitDialogue()->Message->text, ExitButtonGameplayHandler::kCoinsNotBanked);
}

TEST_F(LevelRide, TheCompleteScreenSaysWhatBecameOfTheNextLevel) {
    const struct {
        int level, total, unlocked;
        const char* says;
        int unlockedAfter;
    } cases[] = {
        {0, 10, 1, GameplayScreensHandler::kNextLevelOpened, 2},
        {0, 10, 5, GameplayScreensHandler::kNextLevelWasOpen, 5},  // a replay of an older one
        {9, 10, 10, GameplayScreensHandler::kLastLevel, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        ridetest::resetRideStatics();
        rideToTheGoal(c.level, c.total, c.unlocked);
        world.findObjectOfType<GameplayScreensHandler>()->GiftDidGivenNonStatic();
        step();
        ASSERT_TRUE(screen("GameCompleteScreen")->activeSelf());
        EXPECT_EQ(text("Unlocked"), c.says);
        EXPECT_EQ(world.prefs().getInt("UnlockedLevelsCount"), c.unlockedAfter);
    }
}

}  // namespace
