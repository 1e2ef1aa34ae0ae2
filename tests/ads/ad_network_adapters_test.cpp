// The AdColony, Vungle and AppLovin adapters on the simulated SDKs, and the orchestrator's
// start-up of the SDKs, driven through the world loop.
#include "ads/ad_colony_ad_handler.h"

#include <gtest/gtest.h>

#include <string>

#include "ads/ad_network_simulation.h"
#include "ads/ad_network_tuning.h"
#include "ads/ads_fixture.h"
#include "ads/app_lovin_manifest_editor.h"
#include "ads/app_lovin_test.h"
#include "ads/constants.h"
#include "ads/flurry_analytics.h"
#include "ads/vungle_ad_handler.h"
#include "engine/log.h"

namespace {

using A = AdvertisementType;
// The same 60 frames a second that closeShownAd uses to turn seconds into frames.
constexpr float kStep = 1.0f / 60.0f;

// Makes a key of 86 equal characters, a form the key table accepts. A different letter for each
// key lets a test tell which one it got.
std::string token(char fill) {
    return std::string(86, fill);
}

class AdNetworkAdaptersTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The networks answer as this component is stepped with the world. Only the last test
        // starts the orchestrator, so the fixture puts the component into the world itself.
        world->createObject("Networks")->addComponent<AdNetworkSimulation>();
        // Every request answers in one frame, filled.
        shippedDir.write(AdNetworkTuning::FileName,
                         R"({"networks": {"AdColony": {"fill": 1, "latencySeconds": 0},
                                          "Vungle": {"fill": 1, "latencySeconds": 0},
                                          "AppLovin": {"fill": 1, "latencySeconds": 0}}})");
    }
    // Brand 2 has a key of its own and the default covers the rest, which gives a test both ways a
    // key can be picked.
    void writeKeys() {
        shippedDir.write(AppLovinManifestEditor::AssetFile,
                         R"({"asset": "AppLovinManifestEditor", "DefaultKey": ")" + token('d') +
                             R"(", "BrandKeys": {"2": ")" + token('b') +
                             R"("}, "BrandTags": {"2": "TW"}})");
    }
    // The order matters: the SDK has to be initialised before the configuration that sends the
    // first request.
    void configureAdColony() {
        AdColonyAdHandler::InitializeAdColony();
        AdColonyAdHandler::ConfigureAds();
    }
    void closeShownAd() {
        // An ad of 5 s takes 5 * 60 + 1 = 301 frames. The extra frame makes up for the cast, which
        // cuts off a fraction, and for rounding in the ad's clock.
        world->runFrames(static_cast<int>(AdNetworkTuning::current().interstitialSeconds * 60) + 1,
                         kStep);
    }
};

}  // namespace

// [AdColony]

TEST_F(AdNetworkAdaptersTest, AdColonyPreloadsOneInterstitialWithoutAnyUserProfile) {
    engine::ScopedLogCapture log;
    configureAdColony();
    EXPECT_TRUE(log.contains("**** Configure ADC SDK ****"));
    EXPECT_TRUE(log.contains("AdColony.Ads.OnConfigurationCompleted called"));
    // Even with no latency the answer waits for the next frame, so right after configuring there
    // is a request but no ad yet.
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter());
    world->step(kStep);
    EXPECT_TRUE(AdColonyAdHandler::HasPreloadedInter());
    EXPECT_EQ(AdColonyAdHandler::Ad->zoneId, Constants::InterstitialZoneID);

    ASSERT_TRUE(AdColonyAdHandler::ConfiguredOptions);
    const auto& options = *AdColonyAdHandler::ConfiguredOptions;
    EXPECT_EQ(options.adOrientation, 2);
    EXPECT_TRUE(options.userMetadata.empty());
    EXPECT_FALSE(options.userId);
    EXPECT_EQ(AdColonyAdHandler::ConfiguredZones,
              (std::vector<std::string>{Constants::InterstitialZoneID, Constants::CurrencyZoneID}));
}

TEST_F(AdNetworkAdaptersTest, AdColonyWithNoZonesRequestsNothing) {
    // Both zones are emptied before configuring, since that is when they are read and the first
    // request would go out.
    Constants::InterstitialZoneID.clear();
    Constants::CurrencyZoneID.clear();
    engine::ScopedLogCapture log;
    configureAdColony();
    world->runFrames(5, kStep);
    EXPECT_TRUE(log.contains("No Zone Added"));
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter());
    // With a fill of 1 and no latency, a request would have left the network ready within the five
    // frames, so Idle means that none was sent.
    EXPECT_EQ(AdNetworkSimulation::network(A::AdColony).state(), SimulatedAdNetwork::State::Idle);
}

TEST_F(AdNetworkAdaptersTest, AdColonyPlayWithoutAnAdRequestsOneAndShowsNothing) {
    // The override wins over the tuning file from SetUp, which gives AdColony a fill of 1.
    ASSERT_FALSE(AdNetworkTuning::setFillOverrides("AdColony=0"));
    engine::ScopedLogCapture log;
    configureAdColony();
    world->step(kStep);
    EXPECT_TRUE(log.contains("AdColony.Ads.OnRequestInterstitialFailedWithZone called, zone: "));
    EXPECT_EQ(log.count("**** Request Ad  Interstetial Zone****"), 1) << "no retry on its own";
    AdColonyAdHandler::PlayAd();
    // The first request came from configuring and failed; the second one comes from PlayAd finding
    // nothing to play.
    EXPECT_EQ(log.count("**** Request Ad  Interstetial Zone****"), 2);
    EXPECT_FALSE(AdNetworkSimulation::showing());
}

TEST_F(AdNetworkAdaptersTest, AdColonyRequestsTheNextAdWhenOneClosesAndForgetsAnExpiredOne) {
    configureAdColony();
    world->step(kStep);
    // The capture starts after the first ad was loaded, so the single request counted below is the
    // one sent when the ad closes.
    engine::ScopedLogCapture log;
    AdColonyAdHandler::PlayAd();
    EXPECT_EQ(AdNetworkSimulation::showing(), A::AdColony);
    EXPECT_TRUE(log.contains("AdColony.Ads.OnOpened called"));
    closeShownAd();
    EXPECT_TRUE(log.contains("AdColony.Ads.OnClosed called, expired: False"));
    EXPECT_EQ(log.count("**** Request Ad  Interstetial Zone****"), 1);
    EXPECT_TRUE(AdColonyAdHandler::HasPreloadedInter())
        << "the last ad stays until the next arrives";

    // The network drops its ready ad and tells the adapter, which has to let go of its own
    // reference too; otherwise it would go on reporting an ad that can no longer be shown.
    AdNetworkSimulation::network(A::AdColony).expire();
    EXPECT_TRUE(log.contains("AdColony.Ads.OnExpiring called"));
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter());
    world->runFrames(3, kStep);
    EXPECT_FALSE(AdColonyAdHandler::HasPreloadedInter())
        << "nothing asks for a new one until a play";
}

// [Vungle]

TEST_F(AdNetworkAdaptersTest, VungleCachesItselfAndReportsTheFinishedAd) {
    writeVexaIds(R"({"asset": "VEXASettings", "VUNGLE_APP_ID_ANDROID": "vungle-secret-android"})");
    engine::ScopedLogCapture log;
    // Initialising is all the adapter does here: no request is made by the test, and the ad still
    // arrives on the next frame.
    VungleAdHandler::Initialize();
    EXPECT_FALSE(VungleAdHandler::HasCachedAd());
    world->step(kStep);
    EXPECT_TRUE(VungleAdHandler::HasCachedAd());
    EXPECT_EQ(log.count("Ad's playable state has been changed! Now: True"), 1);

    VungleAdHandler::ShowVideoAd();
    EXPECT_EQ(AdNetworkSimulation::showing(), A::Vungle);
    EXPECT_FALSE(VungleAdHandler::LastPlayOptions.incentivized);
    EXPECT_EQ(VungleAdHandler::LastPlayOptions.userName, "");
    EXPECT_EQ(VungleAdHandler::LastPlayOptions.orientation, 6);
    EXPECT_TRUE(log.contains("Ad event is starting!  Pause your game  animation or sound here."));
    closeShownAd();
    EXPECT_TRUE(log.contains("Ad finished - watched time:"));
    EXPECT_TRUE(log.contains(", is completed view:True"));
    // The load that follows the closed ad needs a frame to be answered.
    world->step(kStep);
    EXPECT_TRUE(VungleAdHandler::HasCachedAd()) << "the SDK loads the next one itself";
    // Looks for the beginning of the id rather than all of it, so a shortened id in the log is
    // caught as well.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find("vungle-secret"), std::string::npos) << line;
}

// [AppLovin]

TEST_F(AdNetworkAdaptersTest, BrandsWithoutAKeyOfTheirOwnGetTheDefaultKey) {
    writeKeys();
    // Brands 0 and 5 have no entry in the table and fall back to the default key. Brand 2 comes
    // last, so a key kept from an earlier lookup would be noticed.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, token('d')}, {5, token('d')}, {2, token('b')}};
    for (const auto& [brand, key] : cases) {
        SCOPED_TRACE(brand);
        AdInitializer::ApplicationUploadBrand = Brand(brand);
        engine::ScopedLogCapture log;
        EXPECT_EQ(AppLovinManifestEditor::GetSelectedBrandAppLovinID(), key);
        EXPECT_TRUE(log.contains("Selected Brand "));
        for (const std::string& line : log.lines()) EXPECT_EQ(line.find(key), std::string::npos);
    }
}

TEST_F(AdNetworkAdaptersTest, AKeyTableWithABadEntryIsNotUsedAndItsValueNotLogged) {
    // 85 characters and a "!" make 86, the same length as a good key, so the wrong character is
    // all that sets it apart.
    const std::string almost = std::string(85, 'k') + "!";
    shippedDir.write(AppLovinManifestEditor::AssetFile,
                     R"({"asset": "AppLovinManifestEditor", "DefaultKey": ")" + token('d') +
                         R"(", "BrandKeys": {"4": ")" + almost + R"("}})");
    engine::ScopedLogCapture log;
    // One bad entry makes the whole table unusable: the selected brand does not even get the
    // default key, although that one is well formed.
    EXPECT_EQ(AppLovinManifestEditor::GetSelectedBrandAppLovinID(), "");
    EXPECT_TRUE(log.contains("BrandKeys"));
    // The log names the member at fault but neither its value nor the good key next to it.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(almost), std::string::npos);
        EXPECT_EQ(line.find(token('d')), std::string::npos);
    }
}

TEST_F(AdNetworkAdaptersTest, TheAppLovinTestPanelDrivesTheSdk) {
    auto* panel = world->createObject("AppLovinTest")->addComponent<AppLovinTest>();
    engine::ScopedLogCapture log;
    // The first query comes before the SDK is initialised and logs "NO Interstitial"; the one
    // after the start-up and a frame logs "Has Interstitial". Each text is therefore expected
    // once.
    panel->call("HasInterstetial");
    panel->call("InitializeAppLovin");
    world->step(kStep);
    panel->call("HasInterstetial");
    panel->call("ShowInterstetial");
    EXPECT_EQ(log.count("NO Interstitial"), 1);
    EXPECT_EQ(log.count("Has Interstitial"), 1);
    EXPECT_EQ(AdNetworkSimulation::showing(), A::AppLovin);
}

// [The orchestrator's start-up]

TEST_F(AdNetworkAdaptersTest, StartingTheSdksLogsNoKeyOrSecret) {
    // The keys and ids are written before the orchestrator is created, as it reads them while
    // starting.
    writeKeys();
    writeVexaIds(R"({"asset": "VEXASettings", "FLURRY_API_ANDROID": "flurry-secret-key",
                     "ADCOLONY_APP_ID_ANDROID": "adcolony-app", "ADCOLONY_APP_ZONE_ID_ANDROID": "adcolony-zone",
                     "VUNGLE_APP_ID_ANDROID": "vungle-secret-android"})");
    engine::ScopedLogCapture log;
    world->createObject("AdInitializer")->addComponent<AdInitializer>();
    for (int frame = 0; frame < 600 && !AdInitializer::initialized; ++frame) world->step(kStep);
    ASSERT_TRUE(AdInitializer::initialized);
    // The networks are started around the end of the settings load, so their requests get a few
    // more frames to be answered.
    world->runFrames(5, kStep);
    // This and the checks after it show that each SDK really started with its id or key; a
    // start-up that did nothing would keep the log free of them too.
    EXPECT_EQ(Constants::InterstitialZoneID, "adcolony-zone");
    EXPECT_TRUE(AdColonyAdHandler::HasPreloadedInter());
    EXPECT_TRUE(VungleAdHandler::HasCachedAd());
    EXPECT_TRUE(AdNetworkSimulation::network(A::AppLovin).isReady());
    EXPECT_TRUE(FlurryAnalytics::sessionStarted());
    for (const std::string& line : log.lines())
        for (const std::string& secret :
             {token('d'), std::string("flurry-secret"), std::string("vungle-secret")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}
