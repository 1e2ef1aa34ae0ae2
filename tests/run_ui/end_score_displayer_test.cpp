// The end panel of 3D texts on a small scene of its own: coins banked at once, the coin and
// distance count-ups turning red, the best distance (a tie is not a new best), and the buttons
// sliding back in.
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cstdint>
#include <limits>

#include "engine/camera.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "hud_fixture.h"
#include "ride/game_play_controller.h"
#include "run_ui/end_score_displayer.h"

namespace {

// Builds a hidden end panel by hand, with a camera, three texts, three buttons and a badge, then
// activates it and advances the world in fixed steps to look at chosen moments. The run's result
// goes in through GamePlayController's statics, while the coin balance and best distance live in
// the world's prefs. Prefs therefore have to be set before the panel is activated, and statics are
// reset before each test.
constexpr float kStep = 1.0f / 60.0f;

class EndScoreDisplayerTest : public ::testing::Test {
protected:
    void SetUp() override { hudtest::resetHudStatics(); }

    // The panel for a run of `coins` coins and `distance` metres; hidden until show().
    EndScoreDisplayer* build(int coins, int distance) {
        // The run's totals are in place before the panel exists, so they are ready when activation
        // starts it.
        GamePlayController::collectedCoinsCounts = coins;
        GamePlayController::distanceTravelled = distance;
        engine::World::BuildScope scope(world);
        engine::GameObject* cam = world.createObject("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->addComponent<engine::Camera>();
        engine::GameObject* o = world.createObject("EndPanel");
        auto* p = o->addComponent<EndScoreDisplayer>();
        auto text = [&](const char* name) {
            return world.createObject(name, &o->transform())->addComponent<engine::TextMesh>();
        };
        p->coinsText = text("Coins");
        p->distancetext = text("Distance");
        p->bestDistanceText = text("Best");
        const char* names[] = {"PlayAgain", "MainMenu", "Share"};
        engine::GameObject* buttons[3];
        for (int i = 0; i < 3; ++i) {
            buttons[i] = world.createObject(names[i], &o->transform());
            // These are the resting places the panel is expected to record in originalPositions
            // and later bring the buttons back to.
            buttons[i]->transform().localPosition = kPlaces[i];
        }
        p->playAgainButton = buttons[0];
        p->mainMenuButton = buttons[1];
        p->FbButton = buttons[2];
        p->NewSticker = world.createObject("New", &o->transform());
        p->NewSticker->setActive(false);
        // Hidden last, once all references are filled in; the test's setActive(true) then marks
        // time zero of the panel's sequence.
        o->setActive(false);
        return p;
    }
    void seconds(double s) { world.advanceSeconds(s, kStep); }
    // Each axis may differ by up to 0.001, which absorbs rounding from the stepped movement.
    static bool near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-3f)); }

    static constexpr glm::vec3 kPlaces[3] = {
        {-3.0f, -2.0f, 0.0f}, {0.0f, -2.0f, 0.0f}, {3.0f, -2.0f, 0.0f}};
    engine::World world;
    // Kept so that a test building several panels can destroy each one's camera as well.
    engine::Camera* camera = nullptr;
};

TEST_F(EndScoreDisplayerTest, TheTimelineFromBankingToTheButtons) {
    world.prefs().setInt("TotalCoins", 20);
    EndScoreDisplayer* p = build(5, 120);
    int adsRaised = 0;
    engine::Subscription ad = EndScoreDisplayer::showFullScreenAd.subscribe([&] { ++adsRaised; });
    p->gameObject().setActive(true);
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), 25);  // banked at once
    EXPECT_EQ(p->coinsText->text, "0");
    EXPECT_EQ(p->distancetext->text, "0");
    // Each button starts 40 units aside on x: -3 + 40 = 37, 0 - 40 = -40 and 3 + 40 = 43. The
    // middle one comes from the opposite side.
    const glm::vec3 out[3] = {{37.0f, -2.0f, 0.0f}, {-40.0f, -2.0f, 0.0f}, {43.0f, -2.0f, 0.0f}};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(p->originalPositions[i], kPlaces[i]));
    EXPECT_TRUE(near(p->playAgainButton->transform().localPosition, out[0]));
    EXPECT_TRUE(near(p->mainMenuButton->transform().localPosition, out[1]));
    EXPECT_TRUE(near(p->FbButton->transform().localPosition, out[2]));

    // Still 0 after 1.15 s, so the count-up waits before it begins even though the coins are
    // already banked.
    seconds(1.15);
    EXPECT_EQ(p->coinsText->text, "0");
    seconds(1.1);  // 2.25 s: coins counted and red, distance counting
    EXPECT_EQ(p->coinsText->text, "5");
    EXPECT_EQ(p->coinsText->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_NE(p->distancetext->text, "120m");
    seconds(1.0);  // 3.25 s: distance counted, best decided
    EXPECT_EQ(p->distancetext->text, "120m");
    EXPECT_EQ(p->distancetext->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(p->bestDistanceText->text, "120m");
    EXPECT_TRUE(p->NewSticker->activeSelf());
    EXPECT_EQ(adsRaised, 0);
    seconds(0.5);  // 3.75 s: the buttons start back
    EXPECT_EQ(adsRaised, 1);
    EXPECT_TRUE(near(p->NewSticker->transform().localScale, glm::vec3(3.0f)));
    seconds(0.5);  // 4.25 s
    EXPECT_TRUE(near(p->playAgainButton->transform().localPosition, kPlaces[0]));
    // The buttons return one after another: the first is home by now while the third has not left
    // its outer position.
    EXPECT_TRUE(near(p->FbButton->transform().localPosition, out[2]));
    seconds(1.3);  // 5.55 s
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(near(p->originalPositions[i], kPlaces[i]));
    EXPECT_TRUE(near(p->mainMenuButton->transform().localPosition, kPlaces[1]));
    EXPECT_TRUE(near(p->FbButton->transform().localPosition, kPlaces[2]));
    EXPECT_EQ(adsRaised, 1);
    // Still 20 + 5 = 25, so neither the count-up nor the slide banks the coins a second time.
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), 25);
}

TEST_F(EndScoreDisplayerTest, BankingStopsAtTheLargestBalance) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // Leaves room for 3 more coins while the run brings 27, so a plain 32-bit sum would overflow
    // by 24.
    world.prefs().setInt("TotalCoins", kMax - 3);
    EndScoreDisplayer* p = build(27, 10);
    p->gameObject().setActive(true);
    EXPECT_EQ(world.prefs().getInt("TotalCoins"), kMax);
}

TEST_F(EndScoreDisplayerTest, OnlyALongerRideIsANewBestDistance) {
    // The fractional rows separate the stored value from its label. 119.6 rounds to 120, yet a
    // ride of 120 must still beat it, and 200.4 is shown as 200m but has to stay 200.4 in prefs.
    const struct {
        float stored;  // < 0: never stored
        int distance;
        bool badge;
        const char* best;
    } cases[] = {{-1.0f, 0, false, "0m"},
                 {-1.0f, 35, true, "35m"},
                 {120.0f, 120, false, "120m"},  // a tie is not a new best
                 {119.6f, 120, true, "120m"},
                 {200.4f, 120, false, "200m"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.distance);
        // Clears the best distance left by the previous row; a negative `stored` then leaves the
        // key absent, which is expected to read as 0.
        world.prefs().deleteAll();
        if (c.stored >= 0) world.prefs().setFloat("BestDistance", c.stored);
        EndScoreDisplayer* p = build(0, c.distance);
        p->gameObject().setActive(true);
        // Long enough for the best distance to be decided, which the timeline test sees done by
        // 3.25 s.
        seconds(3.4);
        EXPECT_EQ(p->NewSticker->activeSelf(), c.badge);
        EXPECT_EQ(p->bestDistanceText->text, c.best);
        EXPECT_FLOAT_EQ(world.prefs().getFloat("BestDistance"),
                        c.badge ? static_cast<float>(c.distance) : std::max(c.stored, 0.0f));
        // The next row builds its own panel and camera in the same world, so this pair is
        // destroyed and one frame is run before the loop continues.
        world.destroy(&p->gameObject());
        world.destroy(&camera->gameObject());
        world.runFrames(1, kStep);
    }
}

}  // namespace
