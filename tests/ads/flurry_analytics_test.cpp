// Analytics events as JSON lines in the data folder.
#include "ads/flurry_analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ads_fixture.h"
#include "engine/log.h"

namespace {

// One frame at 60 per second; the expected times below are frame counts times this, such as 30
// frames for 0.5 s.
constexpr float kStep = 1.0f / 60.0f;

class FlurryAnalyticsTest : public AdsFixture {
protected:
    // Reads the file afresh on each call, so a test can look between two events. A missing file
    // gives an empty list.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dataDir.file(FlurryAnalytics::FileName));
        for (std::string line; std::getline(in, line);) {
            // Exceptions are switched off, so a broken line comes back as a discarded value and
            // fails with its text shown, while the remaining lines are still read.
            auto json = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(json.is_discarded()) << line;
            out.push_back(json);
        }
        return out;
    }
};

}  // namespace

TEST_F(FlurryAnalyticsTest, EventsAreWrittenOneParseableLineEachAsTheyHappen) {
    world->runFrames(30, kStep);
    EXPECT_TRUE(FlurryAnalytics::logEvent("Store Scene"));
    ASSERT_EQ(lines().size(), 1u) << "written at once, not at exit";
    // The values are chosen to break a careless writer: a raw newline would split the record in
    // two, an unescaped quote would end the string early, and 0xff is not valid UTF-8, which the
    // parser in lines() refuses.
    EXPECT_TRUE(
        FlurryAnalytics::logEvent("GamePause v 1.0", {{"level", "3"}, {"odd", "a\"b\n\xff"}}));
    const auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["event"], "Store Scene");
    EXPECT_NEAR(all[0]["time"].get<double>(), 0.5, 1e-4);
    EXPECT_EQ(all[1]["params"]["level"], "3");
    // Only the end of a timed event carries a duration, so a plain event must not have the field
    // at all.
    EXPECT_FALSE(all[1].contains("duration"));
}

TEST_F(FlurryAnalyticsTest, TimedEventsCarryTheirDurationInGameTime) {
    EXPECT_TRUE(FlurryAnalytics::logTimedEvent("GameplayStart Session"));
    world->runFrames(120, kStep);
    world->setTimeScale(0);
    world->runFrames(60, kStep);  // a paused game adds nothing
    world->setTimeScale(1);
    EXPECT_TRUE(FlurryAnalytics::endTimedEvent("GameplayStart Session"));
    // Ending an event forgets it, so the second call returns false and writes nothing, which the
    // count of two lines below confirms.
    EXPECT_FALSE(FlurryAnalytics::endTimedEvent("GameplayStart Session")) << "not running any more";
    const auto all = lines();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["timed"], "begin");
    EXPECT_EQ(all[1]["timed"], "end");
    // 120 frames at 1/60 s make 2.0; counting the 60 paused frames as well would give 3.0.
    EXPECT_NEAR(all[1]["duration"].get<double>(), 2.0, 1e-4);
}

TEST_F(FlurryAnalyticsTest, AFileThatCannotBeWrittenCostsOneLogLine) {
    // A folder under the file's name makes every attempt to open it for writing fail.
    std::filesystem::create_directory(
        dataDir.file(FlurryAnalytics::FileName));  // a folder in its place
    engine::ScopedLogCapture log;
    EXPECT_FALSE(FlurryAnalytics::logEvent("one"));
    EXPECT_FALSE(FlurryAnalytics::logTimedEvent("two"));
    world->runFrames(3, kStep);
    EXPECT_FALSE(FlurryAnalytics::endTimedEvent("two"));
    int reported = 0;
    // Counts over all three failed calls and the frames between them: each call returns false, but
    // only one line may reach the log.
    for (const std::string& line : log.lines())
        reported += line.find("cannot be written") != std::string::npos;
    EXPECT_EQ(reported, 1);
}

TEST_F(FlurryAnalyticsTest, AFileGrownPastItsBoundIsMovedAsideAndANewOneBegins) {
    // A file a few lines short of the bound, as months of play leave it.
    const std::string old(FlurryAnalytics::kMaxFileBytes - 40, 'x');
    {
        // The inner scope closes the stream, so all the bytes are on disk before logEvent looks at
        // the file.
        std::ofstream out(dataDir.file(FlurryAnalytics::FileName), std::ios::binary);
        out << old;
    }
    EXPECT_TRUE(FlurryAnalytics::logEvent("GameFail v 1.0"));
    EXPECT_TRUE(FlurryAnalytics::logEvent("GamePause v 1.0"));
    const auto all = lines();
    ASSERT_EQ(all.size(), 2u) << "the new file holds only the lines after the bound";
    EXPECT_EQ(all[0]["event"], "GameFail v 1.0");
    // The size is unchanged, so the old file was moved before the new line was written and nothing
    // was added to it.
    EXPECT_EQ(
        std::filesystem::file_size(dataDir.file(std::string(FlurryAnalytics::FileName) + ".1")),
        old.size());
    // Once more past the bound: the older file gives way to the one before it.
    for (int i = 0; i < 3; ++i) {
        // Two such lines with their JSON around them exceed the bound, so no file can hold two.
        // Three calls therefore force further moves onto a ".1" that already exists.
        const std::string filler(FlurryAnalytics::kMaxFileBytes / 2, 'y');
        EXPECT_TRUE(FlurryAnalytics::logEvent(filler));
    }
    EXPECT_LE(std::filesystem::file_size(dataDir.file(FlurryAnalytics::FileName)),
              static_cast<std::uintmax_t>(FlurryAnalytics::kMaxFileBytes));
    // With both files held to the bound, the analytics take at most twice kMaxFileBytes on disk
    // between them.
    EXPECT_LE(
        std::filesystem::file_size(dataDir.file(std::string(FlurryAnalytics::FileName) + ".1")),
        static_cast<std::uintmax_t>(FlurryAnalytics::kMaxFileBytes));
}
