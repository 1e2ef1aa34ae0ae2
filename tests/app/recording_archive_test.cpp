// The window's kept runs: the oldest go beyond the setting, and keeping none removes the runs
// kept before.
#include "app/recording_archive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/run_recording.h"
#include "engine/paths.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

int runsIn(const fs::path& folder) {
    int n = 0;
    // With the error code passed in, a missing folder gives an empty iteration and a count of 0
    // instead of an exception.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().extension() == ".tiltride-run") ++n;
    return n;
}

// Each test starts with three runs on disk and one recording in memory still to be added.
class Archive : public testing::Test {
protected:
    Archive() {
        engine::paths::setPersistentDataDir(data.path().string());
        for (const char* old :
             {"run-20200101-000000", "run-20200102-000000", "run-20200103-000000"})
            data.write(std::string("recordings/") + old + ".tiltride-run", "old\n");
        recording.version = TILTRIDE_VERSION;
        recording.scene = "GamePlay";
        recording.endFrame = 1;
    }
    // This body runs before the members are destroyed, so the data directory stops pointing at
    // `data` while that still exists.
    ~Archive() override { engine::paths::setPersistentDataDir(""); }
    fs::path folder() const { return data.path() / "recordings"; }

    TempDir data;
    app::RunRecording recording;
};

TEST_F(Archive, TheOldestRunsGoBeyondTheSetting) {
    data.write("recordings.json", R"({"keep": 2})");
    const auto saved = app::RecordingArchive::add(recording);
    ASSERT_TRUE(saved);
    // Three old runs plus the new one make four; keeping 2 leaves the new one and the one named
    // 20200103.
    EXPECT_EQ(runsIn(folder()), 2);
    EXPECT_TRUE(fs::exists(*saved));
    EXPECT_TRUE(fs::exists(folder() / "run-20200103-000000.tiltride-run"));
}

TEST_F(Archive, KeepingNoneRemovesTheRunsKeptBefore) {
    data.write("recordings.json", R"({"keep": 0})");
    // A false result means nothing was saved, yet the call must still clear the three old runs.
    EXPECT_FALSE(app::RecordingArchive::add(recording));
    EXPECT_EQ(runsIn(folder()), 0);
    // Other files of the folder are not runs and stay.
    data.write("recordings/notes.txt", "mine\n");
    EXPECT_FALSE(app::RecordingArchive::add(recording));
    EXPECT_TRUE(fs::exists(folder() / "notes.txt"));
}

}  // namespace
