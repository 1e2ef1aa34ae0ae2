// The ad orchestrator as the game drives it: started on an object of the world, the ad
// settings loaded through the world loop, ad events raised as game moments, time moved on by
// stepping the world.
#include "ads/ad_initializer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "ads/ad_network_simulation.h"
#include "ads/ad_network_tuning.h"
#include "ads/ads_dump.h"
#include "ads/ads_fixture.h"
#include "ads/app_lovin_manifest_editor.h"
#include "ads/interstitial_overlay.h"
#include "engine/audio.h"
#include "engine/audio_source.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/rect_transform.h"
#include "common/game_moments.h"

namespace {

using A = AdvertisementType;
// One frame at 60 frames a second, so a wait of 10 s is 600 steps of the world.
constexpr float kStep = 1.0f / 60.0f;

// Helpers that make a launch repeatable: event gives one network the whole draw, document wraps
// such events with the delay, launch starts the orchestrator on the result, and attemptedNetworks
// tells which networks were then tried.
class AdInitializerTest : public AdsFixture {
protected:
    // A launch: the orchestrator starts on its object and the settings load (the cache holds
    // `document`; there is no server). False when the download does not end.
    bool launch(const std::string& document, const std::string& fills = "") {
        // The cache and the fill rates are set before the orchestrator exists, so its start and
        // the networks' first requests already meet them.
        writeCache(document);
        if (!fills.empty()) {
            // A false result means the overrides were accepted. With an empty string the tuning is
            // left as it was.
            EXPECT_FALSE(AdNetworkTuning::setFillOverrides(fills));
        }
        engine::GameObject* object = world->createObject("AdInitializer");
        object->dontDestroyOnLoad();
        object->addComponent<AdInitializer>();
        // Stops as soon as the settings are in, and after 600 frames (10 s of world time) at the
        // latest, so a load that never ends fails the test instead of hanging it.
        for (int frame = 0; frame < 600 && !AdInitializer::initialized; ++frame) world->step(kStep);
        // The networks answer their first requests (2.5 s at most).
        world->advanceSeconds(3.0, kStep);
        return AdInitializer::initialized;
    }
    // extra lands inside the root after the events; the tests use it for the failure stack, the
    // update dialogue and the identifiers.
    static std::string document(const std::string& events, int delay,
                                const std::string& extra = "") {
        return "<Root><AdShowDelay Value=\"" + std::to_string(delay) + "\"/>" + events + extra +
               "</Root>";
    }
    // With 100 percent on a single network the draw has one possible outcome. skip is the number
    // of moments that pass without an ad first: with 1, the second moment is the first to show
    // one.
    static std::string event(const std::string& name, const std::string& network, int skip = 0) {
        return "<Advertisement Name=\"" + name + "\"><SkipCount>" + std::to_string(skip) +
               "</SkipCount><AdvertisementType Name=\"" + network +
               "\"><Percentage>100</Percentage></AdvertisementType></Advertisement>";
    }
    // In the order tried, with the failed tries and the fallbacks included.
    static std::vector<A> attemptedNetworks() {
        std::vector<A> out;
        for (const auto& a : AdInitializer::attempts()) out.push_back(a.network);
        return out;
    }
    // No network has an ad to give, so every try fails and the whole failure chain can be seen.
    static constexpr const char* kNoFill =
        "Admob=0,Chartboost=0,UnityAd=0,AppLovin=0,AdColony=0,Vungle=0";
    // Even at 1 an AdMob interstitial fails, which one test below uses to reach the fallback.
    static constexpr const char* kAllFill =
        "Admob=1,Chartboost=1,UnityAd=1,AppLovin=1,AdColony=1,Vungle=1";
};

// A behaviour of the scene under the ad: what keys it is told of.
class KeyProbe : public engine::Behaviour {
public:
    // Asks for the down edge in each frame, so a key that is held is noted once per press. Keys of
    // the same frame are noted in the order of the list, not of the pressing.
    TILT_TYPE(KeyProbe)
    std::vector<std::string> heard;
    void update() override {
        for (const char* key : {"escape", "enter", "p"})
            if (world().input().getKeyDown(key)) heard.emplace_back(key);
    }
};

}  // namespace

// [Failure chain]

TEST_F(AdInitializerTest, WithNoNetworkReadyTheChainStopsAtTheFailureLimit) {
    ASSERT_TRUE(launch(document(event("GameFail", "Chartboost"), 0), kNoFill));
    // Opened after the launch, so the counts below take in only what the moment caused.
    engine::ScopedLogCapture log;
    moments::announce(GameMoment::GameFail);
    // Chartboost is the network drawn; the default stack then starts at Vungle and goes round.
    // That makes 1 + 5 + 4 = 10 tries in the chain, and the two UnityAd failures among them add
    // one AppLovin try each, 12 in all.
    EXPECT_EQ(attemptedNetworks(),
              (std::vector<A>{A::Chartboost, A::Vungle, A::UnityAd, A::AppLovin, A::AdColony,
                              A::Admob, A::Vungle, A::UnityAd, A::AppLovin, A::AdColony,
                              // each UnityAd failure tries AppLovin once more as it returns
                              A::AppLovin, A::AppLovin}));
    // One for the end of the chain at the tenth failure and one for each of the two extra AppLovin
    // tries, which fail with the limit already reached.
    EXPECT_EQ(log.count("Reached Failure Limit, NO AD SHOWN"), 3);
    EXPECT_EQ(log.count("Unity Ad Failed, Showing AppLovin Interstetial"), 2);
    EXPECT_TRUE(log.contains("Ads Failed Till Now 10"));
    EXPECT_EQ(AdInitializer::CurrentFailureIndex, 12);
    EXPECT_EQ(AdInitializer::adsShown(), 0);
    EXPECT_FALSE(AdNetworkSimulation::showing());
}

TEST_F(AdInitializerTest, UnitysExtraAppLovinTryWaitsForNoAdOnScreen) {
    // UnityAd has none; its chain goes on to AppLovin (none) and AdColony, which shows. The
    // extra AppLovin try after the chain would fail under that ad and start a second chain.
    ASSERT_TRUE(launch(document(event("GameFail", "UnityAd"), 0),
                       "Admob=0,Chartboost=0,UnityAd=0,AppLovin=0,AdColony=1,Vungle=0"));
    engine::ScopedLogCapture log;
    moments::announce(GameMoment::GameFail);
    EXPECT_EQ(attemptedNetworks(), (std::vector<A>{A::UnityAd, A::AppLovin, A::AdColony}));
    EXPECT_EQ(AdNetworkSimulation::showing(), A::AdColony);
    // UnityAd and AppLovin count as failures; the AdColony try that shows adds nothing.
    EXPECT_EQ(AdInitializer::CurrentFailureIndex, 2);
    EXPECT_EQ(log.count("Unity Ad Failed, Showing AppLovin Interstetial"), 0);
}

// The document replaces the default stack with three networks. A failed network in the stack hands
// on to the one after it, and the last, AdColony, goes round to UnityAd. One outside the stack, or
// NONE, gives Vungle, although Vungle is not in this stack.
TEST_F(AdInitializerTest, TheNextNetworkAfterAFailureFollowsTheStackRoundAndDefaultsToVungle) {
    ASSERT_TRUE(launch(document(event("GameFail", "Admob"), 0,
                                "<FailureStack><AdvertisementType Name=\"UnityAd\"/>"
                                "<AdvertisementType Name=\"AppLovin\"/>"
                                "<AdvertisementType Name=\"AdColony\"/></FailureStack>")));
    struct Case {
        A failed, next;
    };
    for (const Case& c : {Case{A::UnityAd, A::AppLovin}, Case{A::AppLovin, A::AdColony},
                          Case{A::AdColony, A::UnityAd}, Case{A::Chartboost, A::Vungle},
                          Case{A::NONE, A::Vungle}}) {
        SCOPED_TRACE(std::string(toString(c.failed)));
        EXPECT_EQ(AdInitializer::FindNextAdEventToShowOnAdEventFailure(c.failed), c.next);
    }
}

TEST_F(AdInitializerTest, AReadyNetworkShowsItsAdAndTheFallbackShowsWhenTheDrawnOneHasNone) {
    ASSERT_TRUE(
        launch(document(event("GameFail", "Admob") + event("GamePause", "AppLovin"), 0), kAllFill));
    moments::announce(GameMoment::GameFail);
    // AdMob never has an interstitial; the default stack's first network has one.
    ASSERT_EQ(attemptedNetworks(), (std::vector<A>{A::Admob, A::Vungle}));
    // The first try carries the name of the event, the one after the failure the name "fallback";
    // this is how the two can be told apart in the list.
    EXPECT_EQ(AdInitializer::attempts()[0].event, "GameFail");
    EXPECT_EQ(AdInitializer::attempts()[1].event, "fallback");
    EXPECT_TRUE(AdInitializer::attempts()[1].shown);
    EXPECT_EQ(AdNetworkSimulation::showing(), A::Vungle);
    // The count stands at the one AdMob failure: the ad that followed did not set it back to 0 or
    // add to it.
    EXPECT_EQ(AdInitializer::CurrentFailureIndex, 1);
}

// [Delay]

TEST_F(AdInitializerTest, TheDelayRunsOnGameTimeAndOnlyAttemptsPastItStartItAgain) {
    // The document's name for the event is "GamePause", while the moment announced is GamePaused.
    ASSERT_TRUE(launch(document(event("GamePause", "Vungle"), 60), kAllFill));
    engine::ScopedLogCapture log;
    const double start = world->time().time;
    // The launch has already used some game time. Were it 60 s or more, the delay would be over
    // and the first moment would not be refused.
    ASSERT_LT(start, 60.0);
    moments::announce(GameMoment::GamePaused);
    EXPECT_TRUE(log.contains("Cannot Show Ad This Time. Please Wait "));
    // -1 is the value from before any attempt, so the refusal has written nothing.
    EXPECT_EQ(AdInitializer::LastTime, -1.0f) << "a refused attempt leaves LastTime";
    EXPECT_EQ(AdInitializer::attemptsMade(), 0);

    // Brings the clock to 61 s whatever the launch took: from a start of 4 s it advances 57 s.
    world->advanceSeconds(61.0 - start, kStep);
    moments::announce(GameMoment::GamePaused);
    EXPECT_EQ(AdNetworkSimulation::showing(), A::Vungle);
    EXPECT_NEAR(AdInitializer::LastTime, 61.0, 0.05);
    world->advanceSeconds(6.0, kStep);  // the ad runs its time and closes itself
    ASSERT_FALSE(AdNetworkSimulation::showing());

    // 100 s with the game paused count for nothing; 30 s of play are not enough.
    world->setTimeScale(0);
    world->advanceSeconds(100.0, kStep);
    world->setTimeScale(1);
    world->advanceSeconds(30.0, kStep);
    // A fresh capture, as the first one already holds a refusal line and would satisfy the check
    // by itself.
    engine::ScopedLogCapture second;
    moments::announce(GameMoment::GamePaused);
    const std::string prefix = "Cannot Show Ad This Time. Please Wait ";
    ASSERT_TRUE(second.contains(prefix));
    // A line counts only if the prefix stands at its very start; the rest of it is read as the
    // seconds still to wait.
    for (const std::string& line : second.lines())
        if (line.rfind(prefix, 0) == 0) {
            // Of the 6 s advanced above the ad held the clock for about 5, so about 1 s of play
            // passed, and 30 s more make 31 since the ad: 60 - 31 = 29.
            EXPECT_NEAR(std::stod(line.substr(prefix.size())), 29, 1);
        }
    // The one attempt is the ad shown at 61 s; neither refusal is counted.
    EXPECT_EQ(AdInitializer::attemptsMade(), 1);
}

TEST_F(AdInitializerTest, AnEventThatDrawsNoAdNeitherTriesNorStartsTheDelay) {
    // A delay of 0 leaves the skip count as the only thing that can hold the first moment back.
    ASSERT_TRUE(launch(document(event("GamePause", "Vungle", 1), 0), kAllFill));
    engine::ScopedLogCapture log;
    moments::announce(GameMoment::GamePaused);  // skipped
    EXPECT_FALSE(log.contains("showing any add"));
    // Had the skipped moment been stamped as an attempt, LastTime would have left its starting
    // value.
    EXPECT_EQ(AdInitializer::LastTime, -1.0f);
    moments::announce(GameMoment::GamePaused);
    EXPECT_EQ(AdNetworkSimulation::showing(), A::Vungle);
}

// [The shown ad]

TEST_F(AdInitializerTest, TheShownAdCoversTheScreenHoldsTheSoundsAndGivesTheRunBack) {
    ASSERT_TRUE(launch(document(event("GameFail", "AppLovin"), 0), kAllFill));
    engine::GameObject* radio = world->createObject("Radio");
    auto* source = radio->addComponent<engine::AudioSource>();
    source->clip = world->audio().clip("coin");
    // Looped, so that a silent source below means it was held and not that the clip ran out.
    source->loop = true;
    source->play();
    ASSERT_TRUE(source->isPlaying());
    // Half speed rather than 1, so that giving the old scale back can be told from simply setting
    // it to 1.
    world->setTimeScale(0.5f);

    moments::announce(GameMoment::GameFail);
    // The overlay and the hold on sound and time are looked at after one frame has run, not
    // straight after the moment.
    world->step(kStep);
    engine::GameObject* layer = world->find(InterstitialOverlay::kRootName);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getComponent<engine::RectTransform>()->sortOrder, 1000);
    EXPECT_FALSE(source->isPlaying()) << "the game's sound waits while the ad shows";
    EXPECT_EQ(world->time().timeScale, 0.0f);
    // Just past the time the ad runs, so it has closed by itself.
    world->advanceSeconds(5.2, kStep);
    EXPECT_FALSE(AdNetworkSimulation::showing());
    // The overlay's root is looked for only after one more frame, which lets its removal take
    // effect.
    world->step(kStep);
    EXPECT_EQ(world->find(InterstitialOverlay::kRootName), nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(world->time().timeScale, 0.5f);
}

TEST_F(AdInitializerTest, ADialogueThatOpensUnderTheAdKeepsItsTimeScaleForAfterTheAd) {
    // The StartButtonPress moment goes by the name "PlayButtonPress" in the document.
    ASSERT_TRUE(launch(document(event("PlayButtonPress", "Vungle"), 0), kAllFill));
    moments::announce(GameMoment::StartButtonPress);
    ASSERT_TRUE(AdNetworkSimulation::showing());
    world->setTimeScale(0.1f);  // the rating prompt opens as the ad goes up
    // The run may move by one frame at scale 0.1, about 0.0017 s. If the dialogue's scale held for
    // the 2 s that follow, the clock would move 0.2 s and the check would fail.
    const double gameTime = world->time().time;
    world->advanceSeconds(2.0, kStep);
    EXPECT_EQ(world->time().timeScale, 0.0f);
    // Set between frames, the dialogue's scale runs for the next frame only (in the game it is
    // set inside a frame and taken back before the frame ends).
    EXPECT_NEAR(world->time().time, gameTime, 0.1 * kStep + 1e-6)
        << "the run stays still under the ad";
    world->advanceSeconds(4.0, kStep);
    ASSERT_FALSE(AdNetworkSimulation::showing());
    // What comes back is the scale set while the ad was up, not the 1 that ran before it.
    EXPECT_EQ(world->time().timeScale, 0.1f);
}

TEST_F(AdInitializerTest, InAWindowTheAdWaitsForThePlayerWhoClosesItWithEscapeOnceItsTimeIsUp) {
    ASSERT_TRUE(launch(document(event("GameFail", "Chartboost"), 0), kAllFill));
    // From here an ad whose time is up stays until the player closes it.
    AdNetworkSimulation::setClosesItself(false);
    moments::announce(GameMoment::GameFail);
    world->step(kStep);
    // Keys arrive as a device gives them: at the start of a frame.
    struct Keys : engine::InputSource {
        std::vector<std::pair<std::string, bool>> queue;
        // The queue is emptied once it is applied, so each change reaches the input in one frame
        // only.
        void poll(engine::World& w) override {
            for (auto& [key, down] : queue) down ? w.input().keyDown(key) : w.input().keyUp(key);
            queue.clear();
        }
    } keys;
    world->setInputSource(&keys);
    auto* probe = world->createObject("Scene")->addComponent<KeyProbe>();
    // Down in one frame and up in the next, so a repeated key gives a new down edge each time. A
    // press thus takes two frames, and the checks after it see the world one frame past the key.
    auto press = [&](const std::string& key) {
        keys.queue.emplace_back(key, true);
        world->step(kStep);
        keys.queue.emplace_back(key, false);
        world->step(kStep);
    };
    press("escape");
    EXPECT_TRUE(AdNetworkSimulation::showing()) << "not before its time";
    // Far longer than the ad's own time, which shows both that it no longer closes itself and that
    // its Close button has appeared.
    world->advanceSeconds(10.0, kStep);
    EXPECT_TRUE(AdNetworkSimulation::showing());
    engine::GameObject* close = world->find("Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy());
    // A key that does nothing to the ad, pressed while it is up, to show that the probe does not
    // hear it.
    press("p");
    press("escape");
    EXPECT_FALSE(AdNetworkSimulation::showing());
    EXPECT_EQ(world->time().timeScale, 1.0f);
    // heard[0] is read only when the check fails, and then the list has an entry; on success the
    // message is not evaluated.
    EXPECT_TRUE(probe->heard.empty()) << "the game under the ad heard " << probe->heard[0];
    press("p");
    EXPECT_EQ(probe->heard, std::vector<std::string>{"p"}) << "and hears again once it is gone";
    // keys is local to this test while the world belongs to the fixture, so the world must let go
    // of it before the test returns.
    world->setInputSource(nullptr);
}

// [Analytics, rating, links]

TEST_F(AdInitializerTest, AnalyticsEventsCarryTheVersionAndTheRideIsATimedSession) {
    // Written before the launch, so the version is there when the first event is sent.
    writeVexaIds(
        R"({"asset": "VEXASettings", "BUNDLE_VERSION": "1.2", "FLURRY_API_ANDROID": "k"})");
    ASSERT_TRUE(launch(document("", 0)));
    moments::announce(GameMoment::GamePlayStart);
    // The only time that passes between the start of play and the return to the menu, so it is
    // also the length of the session checked at the end.
    world->advanceSeconds(10.0, kStep);
    moments::announce(GameMoment::StoreSceneEntered);
    moments::announce(GameMoment::BackToMainMenu);
    std::vector<nlohmann::json> lines;
    // The file holds one JSON object per line, in the order the events were sent.
    std::istringstream in(readWholeFile(dataDir.file("analytics.jsonl")));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    std::vector<std::string> names;
    for (const auto& l : lines) names.push_back(l["event"]);
    EXPECT_EQ(names, (std::vector<std::string>{"GamePlay Start 0 v 1.2", "GameplayStart v 1.2",
                                               "GameplayStart Session", "Store Scene v 1.2",
                                               "GameplayHome v 1.2", "GameplayStart Session"}));
    EXPECT_EQ(lines[2]["timed"], "begin");
    EXPECT_EQ(lines[5]["timed"], "end");
    EXPECT_NEAR(lines[5]["duration"].get<double>(), 10.0, 0.05);
}

TEST_F(AdInitializerTest, TheLinksOpenTheirPagesAndTheRewardedVideoIsNeverWatched) {
    writeVexaIds(R"({"asset": "VEXASettings", "ANDROID_PACKAGE": "com.example.ride"})");
    ASSERT_TRUE(launch(document("", 0)));
    // Held by reference, so the list grows as the buttons below are pressed.
    const auto& opened = world->platform().openedUrls();
    AdInitializer::ApplicationUploadBrand = Brand(7);
    AdInitializer::MoreAppsButtonPress();
    AdInitializer::RateUsButtonPress();
    AdInitializer::ApplicationUploadBrand = Brand(25);
    AdInitializer::MoreAppsButtonPress();  // no such brand: nothing opens
    AdInitializer::PrivacyPolicyButtonPress();
    // Four presses open three pages, as brand 25 has none: brand 7's page, the store page and the
    // privacy policy, in that order.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], AdInitializer::developerPageOf(Brand(7)));
    // Rules out that brand 7 merely got the page of brand 0.
    EXPECT_NE(opened[0], AdInitializer::developerPageOf(Brand(0)));
    EXPECT_EQ(opened[1], "https://play.google.com/store/apps/details?id=com.example.ride");
    EXPECT_EQ(opened[2].rfind("https://", 0), 0u);

    // Counted because a callback that never ran would also never report a watched video. The count
    // is read with no step in between, so the answer must come within the call.
    int calls = 0;
    AdInitializer::ShowUnityAdIncentivized([&](bool watched) {
        ++calls;
        EXPECT_FALSE(watched);
    });
    EXPECT_EQ(calls, 1);
}

// [Start-up]

TEST_F(AdInitializerTest, ASecondOrchestratorAfterTheStartUpOnlyTakesOverTheInstance) {
    // The first orchestrator has finished its start-up here, so anything logged after this comes
    // from the second one.
    ASSERT_TRUE(launch(document(event("GameFail", "Vungle"), 0), kAllFill));
    engine::ScopedLogCapture log;
    auto* second = world->createObject("Second")->addComponent<AdInitializer>();
    world->step(kStep);
    // The newest orchestrator becomes the instance, although the first still exists.
    EXPECT_EQ(AdInitializer::intance.get(), second);
    EXPECT_FALSE(log.contains("Tryng Onlien File Read"));
    // The moments reach the show operations once, not once per orchestrator.
    moments::announce(GameMoment::GameFail);
    EXPECT_EQ(AdInitializer::attemptsMade(), 1);
}

TEST_F(AdInitializerTest, TheUpdateDialogueIsDueAfterItsSkippedLaunchesAndOnlyForANewerVersion) {
    writeVexaIds(R"({"asset": "VEXASettings", "BUNDLE_VERSION": "1.2"})");
    // Runs six launches against the same document and notes, after each, the skip counter and
    // whether the dialogue is due. The counter lives in the preferences and carries over from one
    // launch to the next.
    auto launches = [&](const std::string& live) {
        writeCache(document("", 0,
                            "<UpdateVersionDialogue><SkipCount>2</SkipCount><Text>New!</Text>"
                            "<LiveVersion Value=\"" +
                                live + "\"/></UpdateVersionDialogue>"));
        std::vector<std::pair<int, bool>> out;
        for (int i = 0; i < 6; ++i) {
            newProcess();
            writeVexaIds(R"({"asset": "VEXASettings", "BUNDLE_VERSION": "1.2"})");
            AdvertisementHandler::GetInstance();  // applies the cached document
            AdInitializer::AdFileDidLoaded();
            out.emplace_back(world->prefs().getInt("UpdateDialogueSkip"),
                             AdInitializer::WillShowUpdateDialogueOnMainMenu);
        }
        return out;
    };
    using P = std::vector<std::pair<int, bool>>;
    // With a skip count of 2 the counter goes 1, 2 and then back to 0, and the dialogue is due on
    // that third launch; six launches show the cycle twice.
    EXPECT_EQ(launches("1.3"),
              (P{{1, false}, {2, false}, {0, true}, {1, false}, {2, false}, {0, true}}));
    // Both runs start from the same counter, so their results can be compared launch by launch.
    world->prefs().setInt("UpdateDialogueSkip", 0);
    // With the live version equal to the installed one the counter goes round just the same, but
    // the dialogue is never due.
    EXPECT_EQ(launches("1.2"),
              (P{{1, false}, {2, false}, {0, false}, {1, false}, {2, false}, {0, false}}));
    EXPECT_EQ(world->prefs().getInt("TotalLevels"), 10);
}

TEST_F(AdInitializerTest, NoServiceIdentifierReachesTheLogAsNoneReachesTheDump) {
    writeVexaIds(R"({"asset": "VEXASettings",
                     "UNITY_ADS_ANDROID": "unity-game-1234567",
                     "UNITY_PROJECT_ID_ANDROID": "unity-project-abcdef",
                     "AD_UNIT_ID_ANDROID": "ca-app-pub-banner-0001",
                     "AD_UNIT_ID_INTERSTETIAL_ANDROID": "ca-app-pub-inter-0002",
                     "ADCOLONY_APP_ID_ANDROID": "app-colony-0003",
                     "ADCOLONY_APP_ZONE_ID_ANDROID": "vz-zone-0004"})");
    // Opened before the launch, unlike in the tests above, because the networks are registered
    // with their identifiers during start-up.
    engine::ScopedLogCapture log;
    ASSERT_TRUE(launch(document(event("GameFail", "AdColony"), 0,
                                "<AdvertisementIDs><AdvertisementID Name=\"Chartboost\">"
                                "<AdvertisementIDName Name=\"AppID\"><Value>cb-app-0005"
                                "</Value></AdvertisementIDName></AdvertisementID>"
                                "</AdvertisementIDs>")));
    // Several moments, so that the lines written while trying and showing ads are searched along
    // with those of start-up.
    for (int i = 0; i < 3; ++i) moments::announce(GameMoment::GameFail);
    const std::string dump = adsDumpSection().dump();
    for (const char* identifier :
         {"unity-game-1234567", "unity-project-abcdef", "ca-app-pub-banner-0001",
          "ca-app-pub-inter-0002", "app-colony-0003", "vz-zone-0004", "cb-app-0005"}) {
        // Names the identifier in a failure message, as the same checks run for each of them.
        SCOPED_TRACE(identifier);
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find(identifier), std::string::npos) << line;
        EXPECT_EQ(dump.find(identifier), std::string::npos);
    }
    // The registrations must have been logged with "(set)" in place of the value; otherwise a log
    // that said nothing at all would pass the loop above.
    EXPECT_TRUE(log.contains("Register Unity Ads ID  With (set)"));
    EXPECT_TRUE(log.contains("Register Admob Interstetial ID  With (set)"));
    EXPECT_TRUE(log.contains("Registring unity analytics with (set)"));
}

TEST_F(AdInitializerTest, NoKeyOrSignatureReachesTheLogOrTheDump) {
    writeVexaIds(R"({"asset": "VEXASettings", "FLURRY_API_ANDROID": "flurry-secret-4711"})");
    engine::ScopedLogCapture log;
    ASSERT_TRUE(launch(document(event("GameFail", "Vungle"), 0,
                                "<AdvertisementIDs><AdvertisementID Name=\"Chartboost\">"
                                "<AdvertisementIDName Name=\"AppSignature\"><Value>cb-sig-0815"
                                "</Value></AdvertisementIDName></AdvertisementID>"
                                "</AdvertisementIDs>")));
    moments::announce(GameMoment::GameFail);
    // This key comes from the code and not from the test's own document, so it may be empty.
    const std::string appLovinKey = AppLovinManifestEditor::GetSelectedBrandAppLovinID();
    const std::string dump = adsDumpSection().dump();
    for (const std::string& secret :
         {std::string("flurry-secret-4711"), std::string("cb-sig-0815"), appLovinKey}) {
        // An empty string is found at position 0 of every line, so searching for it would fail
        // each check without any key having been written.
        if (secret.empty()) continue;
        for (const std::string& line : log.lines())
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(dump.find(secret), std::string::npos);
    }
    // Shows that the key did reach the registration, which wrote only that it was set.
    EXPECT_TRUE(log.contains("Register Flurry Android ID  With (set)"));
}
