// Recording and replaying runs with the program as people use it: a headless run recorded and
// replayed ends in the same dump, byte for byte, as does the same recording replayed twice; a
// bot's run replays like a player's; a broken or foreign recording is refused (exit 2) naming
// its line, and a replay that does not end as recorded says so (exit 1).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/prefs.h"
#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

namespace {

const std::string kInput = std::string(TILTRIDE_TEST_DATA_DIR) + "/golden_ride_input.txt";

// The dump with the data folder's path (the ad cache's place) written as DATA.
std::string dumpOf(const TempDir& io, const std::string& file, const std::string& data) {
    std::string dump = io.read(file);
    for (std::size_t at; (at = dump.find(data)) != std::string::npos;)
        dump.replace(at, data.size(), "DATA");
    return dump;
}

// Half a second of the ride recorded as `file` in io.
bool recordHalfASecond(const TempDir& io, const std::string& file) {
    return runTiltride({"--headless", "--scene", "GamePlay", "--frames", "30", "--data-dir",
                        io.file("d"), "--record", io.file(file)})
               .exitCode == 0;
}

}  // namespace

TEST(Replay, AHeadlessRunRecordedAndReplayedEndsInTheSameDump) {
    TempDir io;
    // The golden ride: keys, tilts, a boost, the help closed, a pause, a crash; on a store
    // that has something in it, so that the replay must start from what the run started from.
    const std::string data = io.file("data");
    std::filesystem::create_directories(data);
    {
        auto prefs = engine::PlayerPrefs::open(data + "/progress.sqlite");
        ASSERT_TRUE(prefs);
        prefs->setInt("TotalCoins", 250);
        prefs->setFloat("Volume", 0.3f);
        prefs->commit();
    }
    auto run = runTiltride({"--headless", "--scene", "GamePlay", "--seed", "4", "--input", kInput,
                            "--data-dir", data, "--dump", io.file("run.json"), "--record",
                            io.file("run.rec")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(io.read("run.rec").find("pref [\"TotalCoins\",250]"), std::string::npos);

    // Replayed twice, each on a data folder of its own: the player's store is not read.
    for (const char* folder : {"replay1", "replay2"}) {
        const std::string other = io.file(folder);
        auto replay = runTiltride({"--headless", "--replay", io.file("run.rec"), "--data-dir",
                                   other, "--dump", io.file(std::string(folder) + ".json")});
        ASSERT_EQ(replay.exitCode, 0) << replay.err;
        EXPECT_NE(replay.out.find("replay: as recorded, distance "), std::string::npos)
            << replay.out;
        EXPECT_EQ(dumpOf(io, std::string(folder) + ".json", other), dumpOf(io, "run.json", data))
            << folder;
    }
    const auto ride = nlohmann::json::parse(io.read("run.json"))["ride"];
    EXPECT_TRUE(ride["isGameEnded"].get<bool>()) << "the golden ride ends in a crash";
    EXPECT_GT(ride["distanceTravelled"].get<int>(), 100);
}

TEST(Replay, ARecordingOfAReplayIsTheRecording) {
    TempDir io;
    ASSERT_EQ(runTiltride({"--headless", "--scene", "GamePlay", "--seed", "4", "--input", kInput,
                           "--data-dir", io.file("d"), "--record", io.file("a.rec")})
                  .exitCode,
              0);
    auto again = runTiltride({"--headless", "--replay", io.file("a.rec"), "--data-dir",
                              io.file("e"), "--record", io.file("b.rec")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(io.read("b.rec"), io.read("a.rec"));
}

TEST(Replay, ABotRunReplaysAsItWasRidden) {
    TempDir io;
    auto bot = runTiltride({"bot", "--skill", "average", "--runs", "1", "--seed", "3",
                            "--max-minutes", "0.5", "--record", io.file("bot.rec")});
    ASSERT_EQ(bot.exitCode, 0) << bot.err;
    auto replay =
        runTiltride({"--headless", "--replay", io.file("bot.rec"), "--data-dir", io.file("d")});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_NE(replay.out.find("replay: as recorded"), std::string::npos) << replay.out;
    EXPECT_NE(io.read("bot.rec").find(" tilt "), std::string::npos) << "the bot steers by tilt";
}

TEST(Replay, ABrokenOrForeignRecordingIsRefusedNamingTheLine) {
    TempDir io;
    ASSERT_TRUE(recordHalfASecond(io, "good.rec"));
    const std::string good = io.read("good.rec");
    const std::string version = std::string("version ") + TILTRIDE_VERSION;
    std::string foreign = good;
    foreign.replace(foreign.find(version), version.size(), "version 0.0.1-elsewhere");
    io.write("foreign.rec", foreign);
    std::string broken = good;
    broken.insert(broken.find("end "), "12 tilt sideways 0 0\n");
    io.write("broken.rec", broken);
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"foreign.rec", ":3: recorded by tiltride 0.0.1-elsewhere, this is tiltride "},
        {"broken.rec", ":10: expected \"tilt X Y Z\""},
        {"missing.rec", "cannot read the recording"},
    };
    for (const auto& c : cases) {
        auto r = runTiltride({"--headless", "--replay", io.file(c.file), "--data-dir",
                              io.file("d2"), "--dump", io.file("x.json")});
        EXPECT_EQ(r.exitCode, 2) << c.file << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("Assert"), std::string::npos) << r.err;
    }
}

TEST(Replay, AReplayThatEndsElsewhereSaysWhat) {
    TempDir io;
    ASSERT_EQ(runTiltride({"--headless", "--scene", "GamePlay", "--seed", "4", "--input", kInput,
                           "--data-dir", io.file("d"), "--record", io.file("a.rec")})
                  .exitCode,
              0);
    // The same input on another seed: another road, another ride.
    std::string text = io.read("a.rec");
    text.replace(text.find("seed 4"), 6, "seed 5");
    io.write("b.rec", text);
    auto r = runTiltride({"--headless", "--replay", io.file("b.rec"), "--data-dir", io.file("e")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("differs from the recorded run"), std::string::npos) << r.err;
}

TEST(Replay, AReplayTakesNoOptionsItsRecordingFixes) {
    TempDir io;
    for (const char* option : {"--seed", "--fps", "--frames"}) {
        auto r = runTiltride({"--headless", "--replay", io.file("a.rec"), option, "5"});
        EXPECT_EQ(r.exitCode, 2) << option;
    }
}

TEST(Replay, ARunReplaysOnTheClockItStartedAtAndAnOlderRecordingOnTheGivenOne) {
    TempDir io;
    // The menu's first scene stamps the launch in the store by the local clock.
    ASSERT_EQ(
        runTiltride({"--headless", "--frames", "30", "--now", "06/07/2030 08:09:10", "--data-dir",
                     io.file("d"), "--record", io.file("a.rec"), "--dump", io.file("a.json")})
            .exitCode,
        0);
    const std::string recorded = io.read("a.rec");
    ASSERT_NE(recorded.find("\nclock 06/07/2030 08:09:10\n"), std::string::npos) << recorded;
    const auto launchIn = [&](const std::string& file) {
        return nlohmann::json::parse(io.read(file))["prefs"]["LastLaunchTime"]["value"];
    };
    ASSERT_EQ(launchIn("a.json"), "06/07/2030 08:09:10");

    // Replayed later, on another --now: the recording's clock holds.
    auto replay =
        runTiltride({"--headless", "--replay", io.file("a.rec"), "--now", "01/01/2031 00:00:00",
                     "--data-dir", io.file("e"), "--dump", io.file("b.json")});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(dumpOf(io, "b.json", io.file("e")), dumpOf(io, "a.json", io.file("d")));

    // A recording made before the clock was kept replays as it always did, on --now's clock.
    std::string old = recorded;
    old.erase(old.find("clock "), std::string("clock 06/07/2030 08:09:10\n").size());
    io.write("old.rec", old);
    replay =
        runTiltride({"--headless", "--replay", io.file("old.rec"), "--now", "06/07/2030 08:09:10",
                     "--data-dir", io.file("f"), "--dump", io.file("c.json")});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(launchIn("c.json"), "06/07/2030 08:09:10");
    replay = runTiltride({"--headless", "--replay", io.file("old.rec"), "--data-dir", io.file("g"),
                          "--dump", io.file("g.json")});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(launchIn("g.json"), "01/01/2026 12:00:00");
}

TEST(Replay, ARunLongerThanAnyTheGameKeepsIsRefusedAtItsEndLine) {
    TempDir io;
    ASSERT_TRUE(recordHalfASecond(io, "good.rec"));
    const std::string good = io.read("good.rec");
    const std::size_t end = good.find("\nend 30\n");
    ASSERT_NE(end, std::string::npos);
    // A trillion frames (half a millennium at 60 a second), and a week and a frame.
    for (const char* line : {"end 1000000000000", "end 36288001"}) {
        std::string text = good;
        text.replace(end + 1, 6, line);
        io.write("long.rec", text);
        auto r = runTiltride(
            {"--headless", "--replay", io.file("long.rec"), "--data-dir", io.file("e")});
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_NE(r.err.find("more than a week of riding"), std::string::npos) << r.err;
    }
}

TEST(Replay, AByteOrderMarkIsPassedOverAndAFolderOrOtherTextIsNamedForWhatItIs) {
    TempDir io;
    ASSERT_TRUE(recordHalfASecond(io, "good.rec"));
    io.write("bom.rec", "\xEF\xBB\xBF" + io.read("good.rec"));
    auto r =
        runTiltride({"--headless", "--replay", io.file("bom.rec"), "--data-dir", io.file("e")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("replay: as recorded"), std::string::npos) << r.out;

    std::filesystem::create_directories(io.file("runs"));
    io.write("notes.txt", "my runs of last week\n");
    io.write("empty.rec", "");
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"runs", "runs is a folder, not a recording"},
        {"notes.txt",
         ":1: not a tiltride recording: its first line is not \"tiltride-recording 1\""},
        {"empty.rec", "the file is empty: not a tiltride recording"},
    };
    for (const auto& c : cases) {
        r = runTiltride({"--headless", "--replay", io.file(c.file), "--data-dir", io.file("e")});
        EXPECT_EQ(r.exitCode, 2) << c.file;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}
