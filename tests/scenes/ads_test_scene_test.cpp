// The ad test screen: reachable by its name through the loading scene, each event raised by
// hand through the orchestrator, and what came of it on the screen.
#include <gtest/gtest.h>

#include <string>

#include "ads/ad_initializer.h"
#include "ads/ad_network_simulation.h"
#include "ads/ad_network_tuning.h"
#include "app/game_setup.h"
#include "common/vexa_application.h"
#include "engine/screen_text.h"
#include "engine/world.h"
#include "scenes/ads_test_panel.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class AdsTestScreen : public testing::Test {
protected:
    AdsTestScreen() {
        // A new process's networks, whatever earlier tests left.
        AdNetworkSimulation::resetStaticState();
        AdInitializer::resetStaticState();
        world.random().setSeed(3);
        app::setUpGame(world);
    }
    ~AdsTestScreen() override {
        AdNetworkSimulation::resetStaticState();
        AdInitializer::resetStaticState();
        AdNetworkTuning::clearFillOverrides();
    }
    AdsTestPanel* panel() { return world.findObjectOfType<AdsTestPanel>(); }
    std::string text(const char* name) {
        return world.find(name)->getComponent<engine::ScreenText>()->text;
    }
    void raise(int event) {
        world.find("AdsTest")->sendMessage("RaiseEvent", engine::Arg(event));
        world.runFrames(1, kStep);
    }
    engine::World world;
};

TEST_F(AdsTestScreen, ItIsReachedThroughTheLoadingSceneAndShowsWhatEachEventDid) {
    // Every network fills, so that the first one drawn shows.
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides(
        "Admob=1,Chartboost=1,UnityAd=1,AppLovin=1,AdColony=1,Vungle=1"));
    ASSERT_TRUE(world.loadSceneNow("MainMenu"));
    world.runFrames(1, kStep);
    VEXAApplication::LoadLevel("AdsTestScene");
    for (int i = 0; i < 300 && world.sceneName() != "AdsTestScene"; ++i) world.runFrames(1, kStep);
    ASSERT_EQ(world.sceneName(), "AdsTestScene");
    ASSERT_NE(panel(), nullptr);
    world.runFrames(10, kStep);
    EXPECT_EQ(text("AdsTestOutcome"), "Press an event to raise it.");

    // Within the delay: the draw is named and the delay left is said.
    raise(7);
    EXPECT_NE(panel()->outcome().find("GameFail: drew "), std::string::npos) << panel()->outcome();
    EXPECT_NE(panel()->outcome().find(", held by the delay ("), std::string::npos)
        << panel()->outcome();
    EXPECT_NE(text("AdsTestStatus").find("delay 60.0 s, "), std::string::npos)
        << text("AdsTestStatus");

    // Ended by hand (END THE DELAY): the attempt, shown, and the ad on screen.
    world.advanceSeconds(10, kStep);  // the networks' first ads arrive
    world.find("AdsTest")->sendMessage("EndDelay");
    world.runFrames(1, kStep);
    EXPECT_DOUBLE_EQ(AdInitializer::delayLeft(), 0.0);
    raise(6);
    EXPECT_NE(panel()->outcome().find("GameComplete: drew "), std::string::npos)
        << panel()->outcome();
    // The network drawn shows, or (AdMob never has an ad ready) a fallback of its chain does.
    EXPECT_NE(panel()->outcome().find(": SHOWN"), std::string::npos) << panel()->outcome();
    bool listed = false;  // among the latest attempts, newest first
    for (int i = 0; i < 8; ++i)
        listed |=
            text(("AdsTestAttempt" + std::to_string(i)).c_str()).find("shown") != std::string::npos;
    EXPECT_TRUE(listed);
    EXPECT_NE(text("AdsTestStatus").find("1 shown of "), std::string::npos)
        << text("AdsTestStatus");
    EXPECT_EQ(text("AdsTestStatus").find("on screen: none"), std::string::npos);
    world.find("AdsTest")->sendMessage("CloseAd");
    world.runFrames(1, kStep);
    EXPECT_NE(text("AdsTestStatus").find("on screen: none"), std::string::npos);
}

}  // namespace
