// The figures of a window run's frames, as the overlay shows them and --stats writes them.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/frame_stats.h"

namespace {

TEST(FrameStats, TimesLeaveOutTheFirstFrameAndTakeNearestRankPercentiles) {
    engine::FrameStats stats;
    stats.addFrame(900.0, 400, 90000);  // start-up
    for (int ms = 1; ms <= 100; ++ms) stats.addFrame(ms, 40 + ms % 3, 1000 * ms);
    stats.setFirstFrameMs(250.0);
    const engine::FrameStats::Summary s = stats.summary();
    EXPECT_EQ(s.frames, 101);
    EXPECT_DOUBLE_EQ(s.meanMs, 50.5);
    EXPECT_DOUBLE_EQ(s.p50Ms, 50.0);
    EXPECT_DOUBLE_EQ(s.p99Ms, 99.0);
    EXPECT_DOUBLE_EQ(s.maxMs, 100.0);
    // Draws and triangles count every frame, the first too.
    EXPECT_EQ(s.drawCallsMax, 400);
    EXPECT_EQ(s.trianglesMax, 100000);
    EXPECT_NEAR(s.drawCallsMean, (400.0 + 40 * 100 + 34 + 2 * 33) / 101.0, 1e-9);
    ASSERT_TRUE(s.firstFrameMs);
    EXPECT_DOUBLE_EQ(*s.firstFrameMs, 250.0);

    const nlohmann::json j = stats.toJson();
    EXPECT_EQ(j["frames"], 101);
    EXPECT_DOUBLE_EQ(j["frameMs"]["p99"].get<double>(), 99.0);
    EXPECT_EQ(j["drawCalls"]["max"], 400);
    EXPECT_EQ(j["triangles"]["max"], 100000);
    EXPECT_DOUBLE_EQ(j["firstFrameMs"].get<double>(), 250.0);
    ASSERT_TRUE(j["peakResidentKb"].is_number());  // Linux tells it
    EXPECT_GT(j["peakResidentKb"].get<long long>(), 0);
}

TEST(FrameStats, ARunWithoutFramesOrThatCannotBeWrittenSaysSo) {
    engine::FrameStats stats;
    const nlohmann::json j = stats.toJson();
    EXPECT_EQ(j["frames"], 0);
    EXPECT_DOUBLE_EQ(j["frameMs"]["mean"].get<double>(), 0.0);
    EXPECT_TRUE(j["firstFrameMs"].is_null());
    stats.addFrame(16.0, 10, 100);  // one frame: its time is all there is
    EXPECT_DOUBLE_EQ(stats.summary().p99Ms, 16.0);

    std::string error;
    const auto dir = std::filesystem::temp_directory_path();
    EXPECT_FALSE(stats.write(dir.string(), error));  // a folder, not a file
    EXPECT_NE(error.find(dir.string()), std::string::npos) << error;
    const auto file = dir / "tiltride-frame-stats-test.json";
    EXPECT_TRUE(stats.write(file.string(), error)) << error;
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    std::filesystem::remove(file);
}

}  // namespace
