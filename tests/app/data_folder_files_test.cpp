// The files the game writes in the player's data folder: never through a symbolic link planted
// there, and new folders and files for the owner alone whatever the umask.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

unsigned modeOf(const fs::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

private:
    mode_t old_;
};

// A ride long enough to write the store, its lock, the analytics and the ad settings cache.
std::vector<std::string> ride(const std::string& dataDir) {
    return {"--headless", "--scene", "GamePlay", "--seconds", "3", "--data-dir", dataDir};
}

}  // namespace

TEST(DataFolderFiles, ALinkPlantedInTheDataFolderIsNeverWrittenThrough) {
    TempDir io;
    const std::string data = io.file("data");
    fs::create_directories(data);
    const std::vector<std::string> names = {"progress.sqlite.lock", "analytics.jsonl",
                                            "tiltride.log"};
    for (const std::string& name : names) {
        io.write("victim-" + name, "keep\n");
        fs::create_symlink(io.file("victim-" + name), data + "/" + name);
    }
    std::vector<std::string> args = ride(data);
    args.insert(args.end(), {"--verbose"});
    const auto run = runTiltride(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const std::string& name : names) {
        EXPECT_EQ(io.read("victim-" + name), "keep\n") << name;
        EXPECT_TRUE(fs::is_symlink(data + "/" + name)) << name;
    }
    // With its lock file a link the store is not written: a second game could not be kept out.
    EXPECT_NE(run.err.find("symbolic link"), std::string::npos) << run.err;

    // A file named on the command line is the person's own choice, a link (/dev/stdout, say)
    // included: the log and the dump are written where it points.
    io.write("chosen.log", "");
    io.write("chosen.json", "");
    fs::create_symlink(io.file("chosen.log"), io.file("named.log"));
    fs::create_symlink(io.file("chosen.json"), io.file("named.json"));
    args = ride(data);
    args.insert(args.end(), {"--log", io.file("named.log"), "--dump", io.file("named.json")});
    const auto named = runTiltride(args);
    EXPECT_EQ(named.exitCode, 0) << named.err;
    EXPECT_NE(io.read("chosen.log").find("Shipped data"), std::string::npos);
    EXPECT_NE(io.read("chosen.json").find("\"frame\""), std::string::npos);
}

TEST(DataFolderFiles, NewFoldersAndFilesAreTheOwnersWhateverTheUmask) {
    for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        TempDir io;
        const fs::path data = fs::path(io.path()) / "a" / "b";
        {
            ScopedUmask scoped(mask);
            const auto run = runTiltride(ride(data.string()));
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
        EXPECT_EQ(modeOf(data.parent_path()), 0700u);
        EXPECT_EQ(modeOf(data), 0700u);
        int files = 0;
        for (const auto& entry : fs::directory_iterator(data)) {
            if (!entry.is_regular_file()) continue;
            ++files;
            EXPECT_EQ(modeOf(entry.path()), 0600u) << entry.path();
        }
        EXPECT_GE(files, 3);
    }
}

TEST(DataFolderFiles, AnExistingFileKeepsItsMode) {
    TempDir io;
    const std::string data = io.file("data");
    fs::create_directories(data);
    io.write("data/analytics.jsonl", "");
    fs::permissions(data + "/analytics.jsonl", fs::perms(0640));
    const auto run = runTiltride(ride(data));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(modeOf(data + "/analytics.jsonl"), 0640u);
    EXPECT_FALSE(io.read("data/analytics.jsonl").empty());
}
