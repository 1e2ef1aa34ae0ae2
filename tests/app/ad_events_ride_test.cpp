// Ads in the game as it runs headless: ad settings of the test's own, the rides and menus driven by
// input scripts through the world loop, the results read from the dump, the log and the
// analytics file.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

namespace {

constexpr const char* kAllFilled = "Admob=1,Chartboost=1,UnityAd=1,AppLovin=1,AdColony=1,Vungle=1";
constexpr const char* kNoneFilled = "Admob=0,Chartboost=0,UnityAd=0,AppLovin=0,AdColony=0,Vungle=0";

// A minute on the menu (past the 60 s between ads), then a ride and the pause key pressed
// three times, each press a pause and the next a resume: the GamePause event skips two
// occurrences and draws on the third.
const std::string kMenuThenThreePauses = R"(61 scene GamePlay
62.0 key down p
62.05 key up p
62.2 key down p
62.25 key up p
62.4 key down p
62.45 key up p
62.6 key down p
62.65 key up p
62.8 key down p
62.85 key up p
)";

struct RideResult {
    nlohmann::json dump;
    std::vector<std::string> log;
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& line : log) n += line.rfind(prefix, 0) == 0;
        return n;
    }
    int exactly(const std::string& text) const {
        int n = 0;
        for (const auto& line : log) n += line == text;
        return n;
    }
};

// The settings these rides run on, as the cached copy in the data folder: the asset's 60 s
// between ads, and a pause that skips two occurrences and draws AdMob on the third.
constexpr const char* kPauseAds = R"(<Pembrook_SERVER>
  <Advertisement Name="GamePause"><SkipCount>2</SkipCount>
    <AdvertisementType Name="Admob"><Percentage>100</Percentage></AdvertisementType>
  </Advertisement>
  <Advertisement Name="GameFail"><SkipCount>0</SkipCount>
    <AdvertisementType Name="UnityAd"><Percentage>50</Percentage></AdvertisementType>
    <AdvertisementType Name="Admob"><Percentage>50</Percentage></AdvertisementType>
  </Advertisement>
</Pembrook_SERVER>)";

RideResult ride(const TempDir& dir, const std::string& script, const std::string& fills) {
    dir.write("in.txt", script);
    std::filesystem::create_directories(dir.file("data"));
    dir.write("data/com.pembrook.tiltride.xml", kPauseAds);
    auto r = runTiltride({"--headless", "--scene", "MainMenu", "--input", dir.file("in.txt"),
                          "--data-dir", dir.file("data"), "--dump", dir.file("d.json"), "--log",
                          dir.file("log.txt"), "--ad-fill", fills});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    RideResult out;
    out.dump = nlohmann::json::parse(dir.read("d.json"));
    std::istringstream log(dir.read("log.txt"));
    for (std::string line; std::getline(log, line);) {
        // The file sink puts a time and level before the text.
        const auto text = line.find("] ");
        out.log.push_back(text == std::string::npos ? line : line.substr(text + 2));
    }
    return out;
}

}  // namespace

TEST(AdEventsRide, APauseAfterTheDelayShowsAnAdAndOneWithinItShowsNothing) {
    TempDir dir;
    // The ad runs its 5 s; then resume, and three more pauses (two skipped, one drawn) a game
    // second after the ad.
    const RideResult run = ride(dir, kMenuThenThreePauses + R"(68.0 key down p
68.05 key up p
68.2 key down p
68.25 key up p
68.4 key down p
68.45 key up p
68.6 key down p
68.65 key up p
68.8 key down p
68.85 key up p
68.9 key down p
68.95 key up p
70 quit
)",
                                kAllFilled);
    const auto& ads = run.dump["ads"]["orchestrator"];
    // The GamePause event draws AdMob, which never has an interstitial; the failure
    // stack's first network, Vungle, has one.
    ASSERT_EQ(ads["attempts"].size(), 2u) << ads.dump(1);
    EXPECT_EQ(ads["attempts"][0]["event"], "GamePause");
    EXPECT_EQ(ads["attempts"][0]["network"], "Admob");
    EXPECT_EQ(ads["attempts"][1]["network"], "Vungle");
    EXPECT_EQ(ads["attempts"][1]["shown"], true);
    EXPECT_EQ(ads["adsShown"], 1);
    EXPECT_GT(ads["LastTime"].get<double>(), 60.0);
    EXPECT_EQ(run.count("Random Number Was "), 2);
    EXPECT_EQ(run.count("Next Ad To Show After Failure of Admob is Vungle"), 1);
    EXPECT_EQ(run.count("Ad event is starting!"), 1);
    EXPECT_EQ(run.count("Cannot Show Ad This Time. Please Wait "), 1);
    // The last pause holds: the run is paused with its panel, the ad long closed.
    EXPECT_EQ(run.dump["timeScale"], 0.0);
    EXPECT_TRUE(run.dump["ads"]["orchestrator"]["showing"].is_null());
}

TEST(AdEventsRide, TheShownAdCoversTheGameAndHoldsTheRun) {
    TempDir dir;
    const RideResult run = ride(dir, kMenuThenThreePauses + "64 quit\n", kAllFilled);
    EXPECT_EQ(run.dump["ads"]["orchestrator"]["showing"], "Vungle");
    EXPECT_EQ(run.dump["timeScale"], 0.0);
    bool covered = false;
    for (const auto& o : run.dump["objects"]) covered |= o["name"] == "InterstitialAd";
    EXPECT_TRUE(covered);
}

TEST(AdEventsRide, WithNoNetworkFilledOneEventEndsAtTheFailureLimit) {
    TempDir dir;
    const RideResult run = ride(dir, kMenuThenThreePauses + "66 quit\n", kNoneFilled);
    const auto& ads = run.dump["ads"]["orchestrator"];
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(run.exactly("Ads Failed Till Now " + std::to_string(i)), 1) << i;
    EXPECT_GE(run.count("Reached Failure Limit, NO AD SHOWN"), 1);
    EXPECT_EQ(ads["CurrentFailureIndex"], 12);  // with the AppLovin tries after each UnityAd
    EXPECT_EQ(ads["adsShown"], 0);
    EXPECT_EQ(ads["lastEvent"], "GamePause");
    EXPECT_TRUE(ads["showing"].is_null());
}

TEST(AdEventsRide, TheAnalyticsHoldTheRideAsATimedSession) {
    TempDir dir;
    // A ride ridden into the traffic, then back to the menu from the game-over screen.
    const RideResult run = ride(dir, R"(0 scene GamePlay
0.1 key down w
7.5 key down enter
7.6 key up enter
40 call UIControl.MainMenuClick
41 quit
)",
                                kAllFilled);
    std::istringstream in(dir.read("data/analytics.jsonl"));
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    auto find = [&](const std::string& event, const std::string& timed) -> const nlohmann::json* {
        for (const auto& l : lines)
            if (l["event"] == event && l.value("timed", "") == timed) return &l;
        return nullptr;
    };
    EXPECT_TRUE(find("GamePlay Start 0 v 1.0", ""));
    EXPECT_TRUE(find("GameFail v 1.0", ""));
    EXPECT_TRUE(find("GameplayStart Session", "begin"));
    const nlohmann::json* end = find("GameplayStart Session", "end");
    ASSERT_TRUE(end);
    EXPECT_GT((*end)["duration"].get<double>(), 5.0);
    EXPECT_EQ(run.dump["scene"], "MainMenu");
}
