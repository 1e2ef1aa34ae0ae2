// ads-simulate: many occurrences of each ad event through the orchestrator, on networks ready
// by their fill rates.
#include "ads/ads_simulate.h"

#include <gtest/gtest.h>

#include <sstream>

#include "ads/ad_network_tuning.h"
#include "ads/ads_fixture.h"

namespace {

using A = AdvertisementType;

// Starts from the clean state of AdsFixture, whose tear-down also clears the fill overrides that
// the tests here set.
class AdsSimulateTest : public AdsFixture {
protected:
    // The tool makes its own world, as a process of its own would.
    void SetUp() override {
        // The base goes first because it creates the world; resetting before it would leave that
        // world alive beside the tool's own.
        AdsFixture::SetUp();
        world.reset();
    }
    static constexpr const char* kPauseSplit = R"(<Root>
      <Advertisement Name="GamePause"><SkipCount>0</SkipCount>
        <AdvertisementType Name="Chartboost"><Percentage>70</Percentage></AdvertisementType>
        <AdvertisementType Name="Vungle"><Percentage>30</Percentage></AdvertisementType>
      </Advertisement>
      <Advertisement Name="GameFail"><SkipCount>1</SkipCount>
        <AdvertisementType Name="Admob"><Percentage>100</Percentage></AdvertisementType>
      </Advertisement></Root>)";
};

}  // namespace

TEST_F(AdsSimulateTest, TheDrawSharesFollowTheWeightsAndFilledNetworksShowEveryTime) {
    // A true result would mean the override text was refused, so the test stops before simulating
    // with the wrong fill rates.
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides("Chartboost=1,Vungle=1"));
    std::string why;
    const auto result = simulateAds(kPauseSplit, 10'000, 7, why);
    ASSERT_TRUE(result) << why;
    ASSERT_EQ(result->events.size(), 2u);
    const auto& pause = result->events[0];
    EXPECT_EQ(pause.type, AdvertisementEventType::GamePause);
    EXPECT_EQ(pause.occurrences, 10'000);
    // With 10,000 draws the standard deviation of a 70% share is about 0.0046, so a tolerance of
    // 0.02 is more than four deviations wide.
    EXPECT_NEAR(pause.drawn.at(A::Chartboost) / 10'000.0, 0.70, 0.02);
    EXPECT_NEAR(pause.drawn.at(A::Vungle) / 10'000.0, 0.30, 0.02);
    EXPECT_EQ(pause.drawn.at(A::Chartboost) + pause.drawn.at(A::Vungle), 10'000);
    EXPECT_EQ(pause.shown, pause.drawn) << "a filled network shows its own ad";
    EXPECT_EQ(pause.failed, 0);
    EXPECT_EQ(pause.noAd, 0);
    // Skip count 1: every other occurrence draws; AdMob never has an ad, and its fallback,
    // Vungle, is filled.
    const auto& fail = result->events[1];
    // Exact, unlike the shares above: skipping counts occurrences and involves no chance, so
    // 10,000 splits into 5,000 skipped and 5,000 drawn.
    EXPECT_EQ(fail.noAd, 5'000);
    EXPECT_EQ(fail.drawn.at(A::Admob), 5'000);
    EXPECT_EQ(fail.shown.at(A::Vungle), 5'000);
}

TEST_F(AdsSimulateTest, WithoutFillEveryDrawnEventFailsAndARejectedDocumentSaysWhy) {
    // All six networks are set to 0, so no fallback can step in for the one drawn.
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides(
        "Admob=0,Chartboost=0,UnityAd=0,AppLovin=0,AdColony=0,Vungle=0"));
    std::string why;
    const auto result = simulateAds(kPauseSplit, 200, 1, why);
    ASSERT_TRUE(result) << why;
    EXPECT_TRUE(result->events[0].shown.empty());
    EXPECT_EQ(result->events[0].failed, 200);

    // The unclosed element makes the result empty, with the reason left in why.
    EXPECT_FALSE(simulateAds("<Root><Advertisement", 10, 1, why));
    EXPECT_FALSE(why.empty());
    std::ostringstream out, err;
    // This call takes a path where simulateAds takes the document's text, so an unreadable file is
    // reported here, through err and exit code 1.
    EXPECT_EQ(adsSimulate(dataDir.file("missing.xml"), 10, 1, false, out, err), 1);
    EXPECT_NE(err.str().find("cannot be read"), std::string::npos);
}
