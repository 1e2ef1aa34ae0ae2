// "tiltride ads-simulate FILE --session MINUTES" as a settings-document author runs it: a
// modelled player's session through the orchestrator, and what it says of the shipped document.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

namespace {

const std::string kShipped =
    std::string(TILTRIDE_SOURCE_DATA_DIR) + "/VEXAAds/ManualXML/com.pembrook.tiltride.xml";

nlohmann::json session(const std::string& document, const char* minutes, const char* seed,
                       const TempDir& dir) {
    auto r = runTiltride({"ads-simulate", document, "--session", minutes, "--seed", seed, "--json",
                          "--data-dir", dir.path()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.exitCode == 0 ? nlohmann::json::parse(r.out) : nlohmann::json::object();
}

}  // namespace

// A new player: nothing in the first five minutes of play, then at most one ad in four minutes,
// and never one at a crash.
TEST(AdsSession, TheShippedDocumentLetsANewPlayerRideBeforeTheFirstAdAndSpacesThem) {
    TempDir dir;
    for (const char* seed : {"1", "2"}) {
        const nlohmann::json j = session(kShipped, "25", seed, dir);
        ASSERT_TRUE(j.contains("adsPerMinute")) << j.dump();
        ASSERT_TRUE(j["firstAdMinute"].is_number()) << "no ad at all in 25 minutes: " << j.dump();
        EXPECT_GE(j["firstAdMinute"].get<double>(), 5.0);
        const auto minutes = j["adMinutes"].get<std::vector<double>>();
        for (std::size_t i = 1; i < minutes.size(); ++i)
            EXPECT_GE(minutes[i] - minutes[i - 1], 4.0)
                << "ads at " << minutes[i - 1] << " and " << minutes[i];
        EXPECT_LE(j["adsPerMinute"].get<double>(), 0.25);
        EXPECT_GT(j["events"]["GameFail"]["occurrences"].get<int>(), 0);
        EXPECT_EQ(j["events"]["GameFail"]["shown"].get<int>(), 0);
        EXPECT_EQ(j["events"]["GamePause"]["shown"].get<int>(), 0);
        int byNetwork = 0, fallbacks = 0, eventFallbacks = 0;
        for (const auto& [name, n] : j["networks"].items()) {
            byNetwork += n["shown"].get<int>();
            fallbacks += n["fallbacks"].get<int>();
        }
        for (const auto& [name, e] : j["events"].items())
            eventFallbacks += e["fallbacks"].get<int>();
        EXPECT_EQ(byNetwork, static_cast<int>(minutes.size()));
        EXPECT_EQ(fallbacks, eventFallbacks);
    }
}

// The networks keep their state between events: a document that asks for an ad at every crash
// with no delay gets one only while a network has one loaded again, and the same seed plays the
// same session.
TEST(AdsSession, ANaggingDocumentShowsAtCrashesAsOftenAsTheNetworksReloadAndReplaysTheSame) {
    TempDir dir;
    dir.write("nag.xml", R"(<Root><AdShowDelay Value="0"/>
      <Advertisement Name="GameFail"><SkipCount>0</SkipCount>
        <AdvertisementType Name="Chartboost"><Percentage>100</Percentage></AdvertisementType>
      </Advertisement></Root>)");
    const nlohmann::json a = session(dir.file("nag.xml"), "6", "3", dir);
    const nlohmann::json b = session(dir.file("nag.xml"), "6", "3", dir);
    EXPECT_EQ(a, b);
    const auto& fail = a["events"]["GameFail"];
    EXPECT_GT(fail["shown"].get<int>(), 0);
    EXPECT_EQ(fail["attempts"].get<int>(), fail["occurrences"].get<int>());
    EXPECT_EQ(fail["shown"].get<int>() + fail["failed"].get<int>(), fail["attempts"].get<int>());
    ASSERT_TRUE(a["firstAdMinute"].is_number());
    EXPECT_LT(a["firstAdMinute"].get<double>(), 3.0);
    EXPECT_GT(a["adsPerMinute"].get<double>(), 0.3);
}

TEST(AdsSession, RefusesABadSkillAndABrokenDocumentAndTheEventModeSaysWhatItChanges) {
    TempDir dir;
    auto skill = runTiltride(
        {"ads-simulate", kShipped, "--session", "1", "--skill", "pro", "--data-dir", dir.path()});
    EXPECT_EQ(skill.exitCode, 2);
    EXPECT_NE(skill.err.find("novice, average or expert"), std::string::npos) << skill.err;
    dir.write("bad.xml", "<Root><Advertisement>");
    auto bad = runTiltride(
        {"ads-simulate", dir.file("bad.xml"), "--session", "1", "--data-dir", dir.path()});
    EXPECT_EQ(bad.exitCode, 1);
    auto both = runTiltride(
        {"ads-simulate", kShipped, "--session", "1", "--events", "5", "--data-dir", dir.path()});
    EXPECT_EQ(both.exitCode, 2);

    auto events = runTiltride(
        {"ads-simulate", kShipped, "--events", "50", "--json", "--data-dir", dir.path()});
    ASSERT_EQ(events.exitCode, 0) << events.err;
    const auto j = nlohmann::json::parse(events.out);
    EXPECT_NE(j["changes"].get<std::string>().find("AdShowDelay"), std::string::npos);
    EXPECT_EQ(j["events"]["GameplayHome"]["occurrences"].get<int>(), 50);
    auto text = runTiltride({"ads-simulate", kShipped, "--events", "50", "--data-dir", dir.path()});
    EXPECT_NE(text.out.find("Changes in the document: the delay"), std::string::npos) << text.out;
}
