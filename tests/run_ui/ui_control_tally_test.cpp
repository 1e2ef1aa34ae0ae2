// The HUD's end-of-run tally on the gameplay scene: the coins banked once at its start, the
// count-ups on their timeline, the final score, and the best score (a tie is a new best).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "hud_fixture.h"
#include "common/game_moments.h"

using hudtest::HudFixture;

namespace {

class TallyTest : public HudFixture {
protected:
    // A run with these gains that ends in a crash; returns when the bike has hit the van.
    void rideAndCrash(int closeCallPoints, int coins) {
        load(0);
        ASSERT_TRUE(crash());
        hud()->totalScore = closeCallPoints;
        hud()->totalCoins = coins;
    }
    std::string text(const engine::Ref<engine::ScreenText>& t) { return t ? t->text : "?"; }
};

TEST_F(TallyTest, FinalScoreAndBestScore) {
    const struct {
        int closeCalls, coins, rideScore;
        int storedBest;  // -1: never stored
        int finalScore;
        bool badge;
        int best;
        bool beaten;  // the good moment "NewBestScore" is announced (a best there was, beaten)
    } cases[] = {
        {0, 0, 0, -1, 0, true, 0, false},           // the first run ever always sets a best
        {40, 3, 500, -1, 546, true, 546, false},    // 40 + 500 + 2 x 3
        {40, 3, 500, 546, 546, true, 546, false},   // a tie counts as a new best
        {40, 3, 500, 600, 546, false, 600, false},  // below the best
        {40, 3, 500, 100, 546, true, 546, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "final " << c.finalScore << " stored " << c.storedBest);
        hudtest::resetHudStatics();
        world.prefs().deleteAll();
        if (c.storedBest >= 0) world.prefs().setInt("BestScore", c.storedBest);
        world.prefs().setInt("TotalCoins", 10);
        int bests = 0;
        engine::Subscription listening = moments::channel().subscribe(
            [&](GameMoment m) { bests += m == GameMoment::NewBestScore; });
        rideAndCrash(c.closeCalls, c.coins);
        // The controller's per-frame work stopped at the crash: the ride score stays as set.
        GamePlayController::gameplayScore = c.rideScore;
        seconds(6.0);
        EXPECT_EQ(hud()->finalScore, c.finalScore);
        EXPECT_EQ(text(hud()->finalScoreText), std::to_string(c.finalScore));
        EXPECT_EQ(text(hud()->coinsAward), std::to_string(c.coins));
        EXPECT_EQ(text(hud()->Award), std::to_string(c.closeCalls));
        EXPECT_EQ(shown(hud()->NewImage), c.badge);
        EXPECT_EQ(world.prefs().getInt("BestScore"), c.best);
        EXPECT_EQ(text(hud()->BestScore), std::to_string(c.best));
        EXPECT_EQ(world.prefs().getInt("TotalCoins"), 10 + c.coins);  // banked once, unmultiplied
        EXPECT_EQ(bests, c.beaten ? 1 : 0);
    }
}

TEST_F(TallyTest, TheTimelineAfterTheCrash) {
    world.prefs().setInt("TotalCoins", 7);
    rideAndCrash(40, 3);
    GamePlayController::gameplayScore = 500;
    const int distance = GamePlayController::distanceTravelled;
    ASSERT_GT(distance, 0);
    seconds(1.9);
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), 7);  // nothing banked before the tally
    EXPECT_EQ(text(hud()->DistanceTravelled), "0");
    seconds(0.15);  // 2.05 s: the texts are set and the coins banked
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), 10);
    EXPECT_EQ(text(hud()->DistanceTravelled), std::to_string(distance));
    EXPECT_EQ(text(hud()->Award), "40");
    EXPECT_EQ(text(hud()->coinsAward), "0");
    seconds(1.1);  // 3.15 s: the coins have not begun counting
    EXPECT_EQ(text(hud()->coinsAward), "0");
    EXPECT_EQ(text(hud()->finalScoreText), "0");
    seconds(0.6);  // 3.75 s: halfway through the coins
    const int halfway = std::stoi(text(hud()->coinsAward));
    EXPECT_GE(halfway, 1);
    EXPECT_LE(halfway, 2);
    seconds(0.5);  // 4.25 s: the coins are counted; the score has begun
    EXPECT_EQ(text(hud()->coinsAward), "3");
    EXPECT_LT(std::stoi(text(hud()->finalScoreText)), 546);
    EXPECT_FALSE(shown(hud()->NewImage));
    seconds(1.0);  // 5.25 s: the score is counted and the best decided
    EXPECT_EQ(text(hud()->finalScoreText), "546");
    EXPECT_TRUE(shown(hud()->NewImage));
    EXPECT_EQ(world.prefs().getInt("BestScore"), 546);
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), 10);
}

TEST_F(TallyTest, LeavingEarlyKeepsTheCoinsButNotTheBestScore) {
    world.prefs().setInt("BestScore", 5);
    rideAndCrash(40, 3);
    seconds(2.5);
    hud()->MainMenuClick();
    step(2);
    EXPECT_EQ(world.sceneName(), "MainMenu");
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), 3);
    EXPECT_EQ(world.prefs().getInt("BestScore"), 5);
}

TEST_F(TallyTest, AskingForTheTallyAgainBanksNothingMore) {
    rideAndCrash(0, 4);
    seconds(2.1);
    ASSERT_EQ(world.prefs().getInt("TotalCoins"), 4);
    hud()->gameOverStatus();
    seconds(4.0);
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), 4);
    EXPECT_EQ(text(hud()->coinsAward), "4");
}

TEST_F(TallyTest, BankingStopsAtTheLargestBalance) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    const struct {
        std::int32_t stored;
        int coins;
        std::int32_t banked;
    } cases[] = {
        {kMax - 10, 27, kMax},  // would wrap round to a negative balance
        {kMax - 27, 27, kMax},  // exactly up to the limit
        {kMax, 1, kMax},        // already there
        {-50, 27, -23},         // a balance driven below zero still gains the run's coins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " + " << c.coins);
        hudtest::resetHudStatics();
        world.prefs().deleteAll();
        world.prefs().setInt("TotalCoins", c.stored);
        rideAndCrash(0, c.coins);
        seconds(2.1);
        EXPECT_EQ(world.prefs().getInt("TotalCoins"), c.banked);
    }
}

TEST_F(TallyTest, TheHudStartsWithEmptyTallyTexts) {
    load(0);
    for (auto* t : {&hud()->finalScoreText, &hud()->BestScore, &hud()->coinsAward,
                    &hud()->DistanceTravelled, &hud()->Award})
        EXPECT_EQ(text(*t), "0");
    EXPECT_FALSE(shown(hud()->NewImage));
}

}  // namespace
