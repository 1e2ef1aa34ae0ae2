// The simulated ad networks as the game drives them: through the world loop on a fixed step,
// with a fixed seed.
#include "ads/ad_network_simulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_network_tuning.h"
#include "ads/ads_fixture.h"
#include "engine/log.h"

namespace {

using A = AdvertisementType;
// At this step half a second of latency is 30 frames, the number the latency test expects.
constexpr float kStep = 1.0f / 60.0f;

class AdNetworkSimulationTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // Steps the networks with the world and nothing else, so the tests see them without an
        // orchestrator sending requests of its own.
        world->createObject("Networks")->addComponent<AdNetworkSimulation>();
    }
    // Frames until the network answers the request it was just sent; -1 when it does not
    // within `limit`.
    int framesUntilAnswer(A type, int limit = 2000) {
        SimulatedAdNetwork& net = AdNetworkSimulation::network(type);
        for (int frame = 1; frame <= limit; ++frame) {
            // Steps before it looks, so the smallest result is 1, even for a network without
            // latency.
            world->step(kStep);
            if (net.state() != SimulatedAdNetwork::State::Loading) return frame;
        }
        return -1;
    }
    // Loads on the network until `count` answers came, each counted as filled or not.
    std::vector<bool> answers(A type, int count) {
        SimulatedAdNetwork& net = AdNetworkSimulation::network(type);
        net.initialize();
        std::vector<bool> out;
        for (int i = 0; i < count; ++i) {
            // A network takes a new request only while it is idle, so each round has to end with
            // the ad dropped or the request failed.
            EXPECT_TRUE(AdNetworkSimulation::load(type));
            EXPECT_NE(framesUntilAnswer(type), -1);
            out.push_back(net.isReady());
            if (net.isReady()) net.expire();  // back to idle for the next request
        }
        return out;
    }
    void writeTuning(const std::string& json) { shippedDir.write(AdNetworkTuning::FileName, json); }
};

}  // namespace

// [Fill and latency]

TEST_F(AdNetworkSimulationTest, FillZeroNeverFillsAndFillOneAlwaysDoes) {
    // The second name is in lower case on purpose: network names are matched without regard to
    // case.
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides("AdColony=0,vungle=1"));
    int loaded = 0, failed = 0;
    AdNetworkSimulation::network(A::AdColony).onLoaded = [&] { ++loaded; };
    AdNetworkSimulation::network(A::AdColony).onLoadFailed = [&] { ++failed; };
    for (bool filled : answers(A::AdColony, 20)) EXPECT_FALSE(filled);
    // The callbacks have to agree with the states: 20 requests without fill give 20 failures and
    // not one load.
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failed, 20);
    for (bool filled : answers(A::Vungle, 20)) EXPECT_TRUE(filled);
}

TEST_F(AdNetworkSimulationTest, AnAnswerComesAfterTheLatencyToTheFrame) {
    writeTuning(R"({"networks": {"Chartboost": {"fill": 1, "latencySeconds": 0.5},
                                 "AppLovin": {"fill": 1, "latencySeconds": 0}}})");
    SimulatedAdNetwork& chartboost = AdNetworkSimulation::network(A::Chartboost);
    chartboost.initialize();
    ASSERT_TRUE(AdNetworkSimulation::load(A::Chartboost));
    EXPECT_FALSE(AdNetworkSimulation::load(A::Chartboost)) << "one request at a time";
    // 0.5 s at 60 frames a second is 30 frames, counted from the first step after the request.
    EXPECT_EQ(framesUntilAnswer(A::Chartboost), 30);
    EXPECT_TRUE(chartboost.isReady());

    // Latency counts unscaled time: a paused game does not hold the network back.
    chartboost.expire();
    world->setTimeScale(0);
    ASSERT_TRUE(AdNetworkSimulation::load(A::Chartboost));
    EXPECT_EQ(framesUntilAnswer(A::Chartboost), 30);

    AdNetworkSimulation::network(A::AppLovin).initialize();
    ASSERT_TRUE(AdNetworkSimulation::load(A::AppLovin));
    // No latency still means the next frame, not an answer inside the call to load.
    EXPECT_EQ(framesUntilAnswer(A::AppLovin), 1);
}

TEST_F(AdNetworkSimulationTest, AnUninitialisedNetworkTakesNoRequest) {
    // Both calls are refused because initialize() was not called. NONE below is refused as it
    // stands for no network at all.
    EXPECT_FALSE(AdNetworkSimulation::load(A::UnityAd));
    EXPECT_FALSE(AdNetworkSimulation::show(A::UnityAd));
    EXPECT_FALSE(AdNetworkSimulation::load(A::NONE));
}

TEST_F(AdNetworkSimulationTest, TheSameSeedGivesTheSameAnswers) {
    std::vector<std::vector<bool>> results;
    const auto run = [&](std::uint32_t seed) {
        // The old world goes before the process state is cleared, and the new one is made
        // afterwards. The fill override belongs to that cleared state and has to be set again for
        // each run.
        world.reset();
        newProcess();
        ASSERT_FALSE(AdNetworkTuning::setFillOverrides("UnityAd=0.5"));
        world = std::make_unique<engine::World>();
        // Seeded before the simulation is added, so anything it takes from the world's generator
        // comes from this seed.
        world->random().setSeed(seed);
        world->createObject("Networks")->addComponent<AdNetworkSimulation>();
        results.push_back(answers(A::UnityAd, 40));
    };
    run(7);
    run(7);
    run(8);
    // A failed ASSERT inside the lambda only leaves the lambda, so this count stops the test
    // before it would read results that are not there.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0], results[2]);
    int filled = 0;
    for (bool f : results[0]) filled += f;
    // At a fill of 0.5 about 20 of the 40 answers are filled. From 6 to 34 is accepted, which only
    // rules out a fill that hardly depends on chance.
    EXPECT_GT(filled, 5);
    EXPECT_LT(filled, 35);
}

TEST_F(AdNetworkSimulationTest, FillDrawsLeaveTheRideDrawsAlone) {
    world->random().setSeed(3);
    // A second generator with the same seed shows what the world's next number would be if nobody
    // had drawn from it.
    engine::Random expected(3);
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides("UnityAd=0.5"));
    answers(A::UnityAd, 5);
    // Equal numbers after five fill draws mean that those draws come from a generator of their
    // own, so ads do not change how a seeded ride turns out.
    EXPECT_EQ(world->random().range(0, 1000000), expected.range(0, 1000000));
}

// [Tuning files and the command line]

TEST_F(AdNetworkSimulationTest, ABadTuningFileIsReportedAndTheDefaultsStay) {
    // Built directly and not through current(), so it holds the built-in values without any file
    // applied.
    const AdNetworkTuning defaults;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{not json", "not a JSON object"},
        {R"([1, 2])", "not a JSON object"},
        {R"({"networks": {"MoPub": {"fill": 1}}})", "unknown network \"MoPub\""},
        {R"({"networks": {"Vungle": {"fill": 1.5}}})", "fill is not a number from 0 to 1"},
        {R"({"networks": {"Vungle": {"fill": "high"}}})", "fill is not a number from 0 to 1"},
        {R"({"networks": {"Vungle": {"latencySeconds": -1}}})", "latencySeconds"},
        {R"({"networks": {"AdMob": {"fill": 0}, "Vungle": {"fil": 0.2}}})",
         "unknown member \"fil\""},
        {R"({"interstitialSeconds": 1e9})", "interstitialSeconds"},
    };
    for (const auto& [json, why] : cases) {
        SCOPED_TRACE(json);
        // Each case needs a fresh start, so that its own file is read and not the tuning of the
        // case before.
        newProcess();
        writeTuning(json);
        engine::ScopedLogCapture log;
        const AdNetworkTuning& tuning = AdNetworkTuning::current();
        EXPECT_TRUE(log.contains(why));
        EXPECT_TRUE(log.contains(AdNetworkTuning::FileName));
        // Checks all the networks and not just the one named, because a file is taken whole or not
        // at all. In the case with "fil", the valid AdMob fill of 0 must be dropped along with the
        // misspelt member.
        for (int i = 1; i < kAdvertisementTypeCount; ++i) {
            EXPECT_EQ(tuning.network(A(i)).fill, defaults.network(A(i)).fill);
            EXPECT_EQ(tuning.network(A(i)).latencySeconds, defaults.network(A(i)).latencySeconds);
        }
        EXPECT_EQ(tuning.interstitialSeconds, defaults.interstitialSeconds);
    }
}

TEST_F(AdNetworkSimulationTest, ThePersistentFileGoesOverTheShippedOneAndTheCommandLineOverBoth) {
    writeTuning(
        R"({"networks": {"Vungle": {"fill": 0.1, "latencySeconds": 3}, "AdMob": {"fill": 0.2}}})");
    // This file names only Vungle's fill, so the layers are seen to merge member by member: the
    // fill becomes 0.3 while the latency of 3 s stays from the shipped file. AdMob's 0.2 is then
    // replaced by the 0.9 of the command line.
    dataDir.write(AdNetworkTuning::FileName, R"({"networks": {"Vungle": {"fill": 0.3}}})");
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides("ADMOB=0.9"));
    const AdNetworkTuning& tuning = AdNetworkTuning::current();
    EXPECT_FLOAT_EQ(tuning.network(A::Vungle).fill, 0.3f);
    EXPECT_FLOAT_EQ(tuning.network(A::Vungle).latencySeconds, 3.0f);
    EXPECT_FLOAT_EQ(tuning.network(A::Admob).fill, 0.9f);
}

TEST_F(AdNetworkSimulationTest, ABadFillOptionIsRefusedAndChangesNothing) {
    // A valid override set first, so that each refused text can be shown to leave it in place.
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides("Chartboost=0.25"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"MoPub=0.5", "unknown network \"MoPub\""},
        {"Vungle=1.5", "is not a number from 0 to 1"},
        {"Vungle=-0.1", "is not a number from 0 to 1"},
        {"Vungle=nan", "is not a number from 0 to 1"},
        {"Vungle=", "is not a number from 0 to 1"},
        {"Vungle", "is not NETWORK=P"},
        {"Vungle=0.5,", "is not NETWORK=P"},
        {"Vungle=0.5x", "is not a number from 0 to 1"},
    };
    for (const auto& [text, why] : cases) {
        SCOPED_TRACE(text);
        // The result holds the error text when the option is refused and is empty when it is
        // accepted.
        auto error = AdNetworkTuning::setFillOverrides(text);
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(why), std::string::npos) << *error;
        EXPECT_FLOAT_EQ(AdNetworkTuning::current().network(A::Chartboost).fill, 0.25f);
    }
}

// [Showing]

TEST_F(AdNetworkSimulationTest, AShownInterstitialPausesTheRunAndClosesItselfAfterItsTime) {
    writeTuning(
        R"({"interstitialSeconds": 5, "networks": {"AppLovin": {"fill": 1, "latencySeconds": 0}}})");
    SimulatedAdNetwork& net = AdNetworkSimulation::network(A::AppLovin);
    net.initialize();
    AdNetworkSimulation::load(A::AppLovin);
    world->step(kStep);
    ASSERT_TRUE(net.isReady());
    int opened = 0, closed = 0;
    net.onOpened = [&] { ++opened; };
    net.onClosed = [&] { ++closed; };
    // An unusual scale, so that a return to 1 would not pass for giving the old value back.
    world->setTimeScale(0.7f);
    const double gameTime = world->time().time;

    ASSERT_TRUE(AdNetworkSimulation::show(A::AppLovin));
    // A second show is refused while an ad is up, and the count of 1 for onOpened confirms that it
    // had no effect.
    EXPECT_FALSE(AdNetworkSimulation::show(A::AppLovin));
    EXPECT_EQ(AdNetworkSimulation::showing(), A::AppLovin);
    EXPECT_EQ(world->time().timeScale, 0.0f);
    EXPECT_EQ(opened, 1);
    // 5 s are 300 frames: after 299 the ad still has a little time left, and the next frame closes
    // it.
    world->runFrames(299, kStep);
    EXPECT_TRUE(net.isShowing());
    EXPECT_GT(AdNetworkSimulation::secondsLeft(), 0.0);
    world->runFrames(1, kStep);
    EXPECT_FALSE(net.isShowing());
    EXPECT_FALSE(AdNetworkSimulation::showing());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(world->time().timeScale, 0.7f);
    EXPECT_NEAR(world->time().time, gameTime, 1e-9) << "no game time passes while the ad shows";
}

// Here the ad is closed by a call rather than by its clock, and the time scale must come back all
// the same.
TEST_F(AdNetworkSimulationTest, ClosingEarlyGivesBackTheTimeScale) {
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides("Chartboost=1"));
    SimulatedAdNetwork& net = AdNetworkSimulation::network(A::Chartboost);
    net.initialize();
    AdNetworkSimulation::load(A::Chartboost);
    ASSERT_NE(framesUntilAnswer(A::Chartboost), -1);
    ASSERT_TRUE(AdNetworkSimulation::show(A::Chartboost));
    world->runFrames(10, kStep);
    AdNetworkSimulation::close();
    // The second call finds no ad showing and must change nothing, neither the time scale nor the
    // state.
    AdNetworkSimulation::close();
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_EQ(net.state(), SimulatedAdNetwork::State::Idle);
    // Ten frames are about 0.167 s. They are counted although the time scale was 0, so the time
    // shown is real time and not game time.
    EXPECT_NEAR(net.lastShownSeconds(), 10 * kStep, 1e-4);
}
