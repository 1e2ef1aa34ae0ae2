/*
 * Checks how an advertisement event picks a network: candidate weights are laid out as number
 * ranges, a random number falls into one of them, and a skip count holds back some occurrences
 * first. The ranges are derived data, so they are computed after the candidates are in place and
 * before the first draw. The random source is static and shared between events, which is why the
 * fixture resets it around each test. Skip counters live in the world's preference store under the
 * event's name, so they outlast the event object that counts them.
 */
#include "ads/advertisement_event.h"

#include <gtest/gtest.h>

#include <map>

#include "ads/ad_network_simulation.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"

namespace {

// Builds an event in code with the fields a parsed document would supply, keeping the candidates
// in the order given, because that order decides where each range starts.
AdvertisementEvent makeEvent(AdvertisementEventType type,
                             std::vector<std::pair<AdvertisementType, int>> weights, int skip = 0) {
    AdvertisementEvent e;
    e.DefinedName = type;
    e.RawName = std::string(toString(type));
    e.SkipCount = skip;
    for (auto [t, w] : weights) {
        AdvertisementInfo info;
        info.Type = t;
        info.RawType = std::string(toString(t));
        info.Percentage = w;
        e.Advertisements.push_back(info);
    }
    // This has to follow the loop: the range limits and MaximumPercentage are worked out from the
    // candidates present at the time of the call.
    e.RefreshAdvertisementRandomRangeLimits();
    return e;
}

// These are real draws, so they advance the shared random source and, with a positive skip count,
// the stored counter; skipped occurrences are tallied under NONE.
std::map<AdvertisementType, int> drawMany(AdvertisementEvent& e, int n) {
    std::map<AdvertisementType, int> counts;
    for (int i = 0; i < n; ++i) ++counts[e.GetRandomAdTypeShownThisTime()];
    return counts;
}

// GoogleTest builds a new fixture object for each test, so the world and its preference store
// start empty and no skip counter carries over from another test.
class AdvertisementEventTest : public ::testing::Test {
protected:
    // The ads' random source starts again from this world's seed, as in a new process.
    void SetUp() override { AdNetworkSimulation::resetStaticState(); }
    // Resetting again here keeps a source reseeded inside a test, for example with 42, from
    // reaching whatever runs next in the same process. It runs while the world member still
    // exists.
    void TearDown() override { AdNetworkSimulation::resetStaticState(); }
    engine::World world;  // memory-only progress store, seed 1
};

using A = AdvertisementType;
using E = AdvertisementEventType;

}  // namespace

// Pinning the numbers as well as the names makes an enumerator inserted in the middle show up
// here, since it would shift the values after it.
TEST(AdvertisementEnums, NamesAndValues) {
    EXPECT_EQ(toString(A::NONE), "NONE");
    EXPECT_EQ(toString(A::Vungle), "Vungle");
    EXPECT_EQ(static_cast<int>(A::Vungle), 6);
    EXPECT_EQ(toString(E::Default), "Default");
    EXPECT_EQ(toString(E::GameplayExitDialogue), "GameplayExitDialogue");
    EXPECT_EQ(static_cast<int>(E::GameplayExitDialogue), 10);
    EXPECT_EQ(static_cast<int>(E::GameFail), 7);
}

TEST(AdvertisementEventRanges, AreLaidEndToEndInOrder) {
    // The start belongs to a range and the end does not: weights 50 and 50 give 0 to 50 and 50 to
    // 100, so neighbouring ranges share a border without overlapping.
    AdvertisementEvent e = makeEvent(E::GameFail, {{A::UnityAd, 50}, {A::Admob, 50}});
    EXPECT_EQ(e.Advertisements[0].RandomRangeStart, 0);
    EXPECT_EQ(e.Advertisements[0].RandomRangeEnd, 50);    // a draw of 49 is UnityAd
    EXPECT_EQ(e.Advertisements[1].RandomRangeStart, 50);  // a draw of 50 is Admob
    EXPECT_EQ(e.Advertisements[1].RandomRangeEnd, 100);
    EXPECT_EQ(e.MaximumPercentage, 100);

    // A weight of 0 gives an empty range, 0 to 0, which no number can fall into, and Vungle then
    // takes 0 to 10.
    AdvertisementEvent zero = makeEvent(E::GameFail, {{A::Admob, 0}, {A::Vungle, 10}});
    EXPECT_EQ(zero.Advertisements[0].RandomRangeStart, zero.Advertisements[0].RandomRangeEnd);
    EXPECT_EQ(zero.MaximumPercentage, 10);

    AdvertisementEvent none = makeEvent(E::GameFail, {});
    EXPECT_EQ(none.MaximumPercentage, 0);
}

TEST(AdvertisementEventRanges, HugeSumsAreHeldAtTheEndOfTheRangeInsteadOfWrapping) {
    // The plain sum, 4,000,000,000, does not fit a 32-bit int. The second range is cut at
    // 2,147,483,647, so Vungle keeps 147,483,647 of the 2,000,000,000 it asked for.
    AdvertisementEvent e =
        makeEvent(E::GameFail, {{A::Admob, 2000000000}, {A::Vungle, 2000000000}});
    EXPECT_EQ(e.Advertisements[1].RandomRangeStart, 2000000000);
    EXPECT_EQ(e.Advertisements[1].RandomRangeEnd, 2147483647);
    EXPECT_EQ(e.MaximumPercentage, 2147483647);
}

TEST_F(AdvertisementEventTest, TheDrawFollowsTheWeights) {
    struct Case {
        std::vector<std::pair<A, int>> weights;
        std::map<A, double> shares;  // expected fraction of occurrences
    };
    // Weights are relative, so 30 and 30 split evenly without adding up to 100. NONE may itself be
    // a candidate, a negative weight counts as no weight, and an event with nothing to draw from
    // answers NONE.
    const Case cases[] = {
        {{{A::UnityAd, 50}, {A::Admob, 50}}, {{A::UnityAd, 0.5}, {A::Admob, 0.5}}},
        {{{A::UnityAd, 30}, {A::Admob, 30}}, {{A::UnityAd, 0.5}, {A::Admob, 0.5}}},
        {{{A::Chartboost, 30}, {A::Vungle, 70}}, {{A::Chartboost, 0.3}, {A::Vungle, 0.7}}},
        {{{A::Admob, 0}, {A::Vungle, 10}}, {{A::Vungle, 1.0}}},
        {{{A::NONE, 50}, {A::AdColony, 50}}, {{A::NONE, 0.5}, {A::AdColony, 0.5}}},
        {{}, {{A::NONE, 1.0}}},
        {{{A::Admob, 0}, {A::Vungle, 0}}, {{A::NONE, 1.0}}},
        {{{A::Admob, -10}, {A::Vungle, 20}}, {{A::Vungle, 1.0}}},
    };
    constexpr int kDraws = 4000;
    for (const Case& c : cases) {
        AdvertisementEvent e = makeEvent(E::GameFail, c.weights);
        auto counts = drawMany(e, kDraws);
        int seen = 0;
        for (auto [type, n] : counts) {
            SCOPED_TRACE(std::string(toString(type)));
            // This must stop the test before the next line, because at() throws for a type that
            // has no expected share.
            ASSERT_TRUE(c.shares.count(type)) << "drawn but not a candidate with weight";
            // For an even split over 4,000 draws the standard deviation is about 0.008, so 0.04
            // leaves room for five deviations.
            EXPECT_NEAR(double(n) / kDraws, c.shares.at(type), 0.04);
            seen += n;
        }
        EXPECT_EQ(seen, kDraws);
    }
    EXPECT_TRUE(world.prefs().all().empty()) << "a skip count of 0 never touches the store";
}

TEST_F(AdvertisementEventTest, TheSameSeedGivesTheSameDraws) {
    // The seed is set inside the lambda so that both calls start from the same state; without it
    // the second run would continue where the first stopped.
    auto sequence = [&] {
        AdNetworkSimulation::random().setSeed(42);
        AdvertisementEvent e = makeEvent(E::GameFail, {{A::UnityAd, 50}, {A::Admob, 50}});
        std::vector<A> out;
        for (int i = 0; i < 50; ++i) out.push_back(e.GetRandomAdTypeShownThisTime());
        return out;
    };
    EXPECT_EQ(sequence(), sequence());
}

TEST_F(AdvertisementEventTest, TheChoiceIsLogged) {
    AdvertisementEvent e = makeEvent(E::GameFail, {{A::Vungle, 100}});
    engine::ScopedLogCapture log;
    EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), A::Vungle);
    ASSERT_EQ(log.lines().size(), 1u);
    // Finding the prefix at position 0 means the line starts with it. The drawn number that
    // follows is left unchecked.
    EXPECT_EQ(log.lines()[0].rfind("Random Number Was ", 0), 0u);
    EXPECT_NE(log.lines()[0].find(" And Generating Ad Vungle"), std::string::npos);
}

TEST_F(AdvertisementEventTest, SkipCountTwoSkipsTwoOccurrencesOfEveryThree) {
    AdvertisementEvent e = makeEvent(E::GameComplete, {{A::Vungle, 100}}, 2);
    // With skip count 2 the stored counter goes to 1 and then 2, both answered with NONE; the
    // third occurrence would pass 2, so it draws and stores 0, and the cycle starts again.
    const A expected[] = {A::NONE, A::NONE, A::Vungle, A::NONE, A::NONE, A::Vungle};
    const int counters[] = {1, 2, 0, 1, 2, 0};
    engine::ScopedLogCapture log;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), expected[i]);
        EXPECT_EQ(world.prefs().getInt("GameCompleteSkipCount"), counters[i]);
    }
    // Four of the six occurrences are skipped, but the line with this number is expected twice, so
    // it is not repeated for every skip.
    EXPECT_EQ(log.count("Have To Skip Ad 2 Times"), 2);
}

TEST_F(AdvertisementEventTest, SkipCountersAreIndependentAndContinueAfterARestart) {
    {
        // The two events are interleaved on purpose: each counts under its own key, so the draw
        // that puts GameComplete back to 0 leaves GameFail at 2.
        AdvertisementEvent complete = makeEvent(E::GameComplete, {{A::Vungle, 100}}, 1);
        AdvertisementEvent fail = makeEvent(E::GameFail, {{A::Admob, 100}}, 3);
        EXPECT_EQ(complete.GetRandomAdTypeShownThisTime(), A::NONE);
        EXPECT_EQ(fail.GetRandomAdTypeShownThisTime(), A::NONE);
        EXPECT_EQ(fail.GetRandomAdTypeShownThisTime(), A::NONE);
        EXPECT_EQ(complete.GetRandomAdTypeShownThisTime(), A::Vungle);
        EXPECT_EQ(world.prefs().getInt("GameCompleteSkipCount"), 0);
        EXPECT_EQ(world.prefs().getInt("GameFailSkipCount"), 2);
    }
    // A new launch builds new events from the document; the store keeps the counters.
    AdvertisementEvent fail = makeEvent(E::GameFail, {{A::Admob, 100}}, 3);
    EXPECT_EQ(fail.GetRandomAdTypeShownThisTime(), A::NONE);  // counter 3
    EXPECT_EQ(fail.GetRandomAdTypeShownThisTime(), A::Admob);
}

TEST_F(AdvertisementEventTest, ANegativeSkipCountDrawsEveryTimeAndStoresZero) {
    AdvertisementEvent e = makeEvent(E::GamePause, {{A::AppLovin, 100}}, -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), A::AppLovin);
        // The default of -7 tells a stored 0 from a missing key. A negative skip count does write
        // the counter, unlike a skip count of 0, which leaves the store untouched.
        EXPECT_EQ(world.prefs().getInt("GamePauseSkipCount", -7), 0);
    }
}

TEST_F(AdvertisementEventTest, ACounterAtTheTopOfTheRangeDoesNotWrap) {
    // Adding one to this value would overflow a signed int. A counter this far past the skip count
    // of 5 has to lead to a draw and go back to 0.
    world.prefs().setInt("GamePauseSkipCount", 2147483647);
    AdvertisementEvent e = makeEvent(E::GamePause, {{A::AppLovin, 100}}, 5);
    EXPECT_EQ(e.GetRandomAdTypeShownThisTime(), A::AppLovin);
    EXPECT_EQ(world.prefs().getInt("GamePauseSkipCount"), 0);
}
