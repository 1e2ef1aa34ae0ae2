// The headless runner as people and scripts use it: arguments, input files, the dump.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "engine/prefs.h"
#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

TEST(HeadlessRunner, RunsFramesAndWritesTheDump) {
    TempDir dir;
    auto r = runTiltride(
        {"--headless", "--frames", "30", "--data-dir", dir.path(), "--dump", dir.file("d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto dump = nlohmann::json::parse(dir.read("d.json"));
    EXPECT_EQ(dump["frame"], 30);
    EXPECT_NEAR(dump["unscaledTime"].get<double>(), 0.5, 1e-4);
    EXPECT_EQ(dump["scene"], "Splash");  // the first scene gives way to the loader after 2 s
    EXPECT_TRUE(dump["prefs"].is_object());
    ASSERT_FALSE(dump["objects"].empty());
    EXPECT_TRUE(dump["objects"][0].contains("position"));
}

TEST(HeadlessRunner, SecondsCountUnscaledTimeAtTheGivenStep) {
    TempDir dir;
    auto r = runTiltride({"--headless", "--seconds", "2", "--fps", "30", "--data-dir", dir.path(),
                          "--dump", dir.file("d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(dir.read("d.json"))["frame"], 60);
}

TEST(HeadlessRunner, QuitLineEndsTheRunAndCommentsAreIgnored) {
    TempDir dir;
    dir.write("in.txt",
              "# a ride that ends early\n0.0 key down w\n0.5 tilt -0.8   # lean left\n1.0 quit\n");
    auto r = runTiltride({"--headless", "--input", dir.file("in.txt"), "--data-dir", dir.path(),
                          "--dump", dir.file("d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(dir.read("d.json"))["frame"], 61);
}

TEST(HeadlessRunner, BadInputLinesAreNamedAndExitTwo) {
    struct Case {
        std::string line;
        std::string says;
    };
    for (const Case& c :
         {Case{"x key down w", "not a time"}, Case{"0 key sideways w", "key down NAME"},
          Case{"0 key down banana", "unknown key"}, Case{"0 tilt far", "tilt X"},
          Case{"0 pointer down 2000 10", "outside"}, Case{"0 call NoDot", "CLASS.OPERATION"},
          Case{"0 scene Atlantis", "Atlantis"}, Case{"0 scene GamePlay -1", "seed"},
          Case{"0 dance", "unknown event"}, Case{"0 call Nobody.Home", "no live behaviour"},
          Case{"0 tilt nan", "tilt X"}, Case{"0 tilt -inf", "tilt X"},
          Case{"0 tilt 1e30", "outside -16 to 16 g"}, Case{"nan key down w", "not a time"},
          Case{"inf quit", "not a time"}, Case{"0 pointer down nan 10", "pointer down X Y"},
          Case{"0 pointer up 10 infinity", "pointer down X Y"}}) {
        TempDir dir;
        dir.write("in.txt", "0 key down w\n" + c.line + "\n");
        auto r = runTiltride({"--headless", "--frames", "5", "--input", dir.file("in.txt"),
                              "--data-dir", dir.path()});
        EXPECT_EQ(r.exitCode, 2) << c.line;
        EXPECT_NE(r.err.find("in.txt:2"), std::string::npos) << c.line << " -> " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.line << " -> " << r.err;
    }
}

TEST(HeadlessRunner, BadArgumentsExitTwoAndHelpAndVersionExitZero) {
    TempDir dir;
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--headless", "--frames", "-3"},
             {"--headless", "--frames", "3", "--seconds", "2"},
             {"--headless", "--frames", "3", "--scene", "Atlantis", "--data-dir", dir.path()},
             {"--headless", "--input", "/nonexistent/input.txt", "--frames", "3"},
             {"--headless", "--data-dir", dir.path()},
             {"--no-such-option"}}) {
        auto r = runTiltride(args);
        EXPECT_EQ(r.exitCode, 2) << args.back();
        EXPECT_FALSE(r.err.empty()) << args.back();
    }
    auto help = runTiltride({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    auto version = runTiltride({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_NE(version.out.find("tiltride"), std::string::npos);
}

TEST(HeadlessRunner, NumbersOfTheCommandLineAreFiniteDecimalsInRange) {
    // Each is refused before the run starts, naming the option; none is read in another base,
    // clamped, or let through as a NaN (a NaN --seconds would never end the run).
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string option;
    };
    for (const Case& c :
         {Case{{"--seconds", "nan"}, "--seconds"}, Case{{"--seconds", "inf"}, "--seconds"},
          Case{{"--seconds", "1e300"}, "--seconds"}, Case{{"--seconds", "0"}, "--seconds"},
          Case{{"--fps", "nan", "--frames", "3"}, "--fps"},
          Case{{"--fps", "0.5", "--frames", "3"}, "--fps"},
          Case{{"--fps", "1e9", "--frames", "3"}, "--fps"}, Case{{"--frames", "0"}, "--frames"},
          Case{{"--frames", "0x10"}, "--frames"}, Case{{"--frames", "+5"}, "--frames"},
          Case{{"--frames", "99999999999999999999"}, "--frames"},
          Case{{"--frames", "3", "--seed", "4294967296"}, "--seed"},
          Case{{"--frames", "3", "--seed", "-1"}, "--seed"},
          Case{{"--frames", "3", "--seed", "0x7"}, "--seed"},
          Case{{"--frames", "3", "--fps-cap", "nan"}, "--fps-cap"}}) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir.path()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = runTiltride(args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << " " << c.args[1];
        EXPECT_NE(r.err.find(c.option), std::string::npos) << c.args[1] << " -> " << r.err;
    }
    // Decimal means decimal: 010 frames are ten (not eight), 4294967295 is a seed.
    auto r = runTiltride({"--headless", "--frames", "010", "--seed", "4294967295", "--fps", "30.5",
                          "--data-dir", dir.path(), "--dump", dir.file("d.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(nlohmann::json::parse(dir.read("d.json"))["frame"], 10);
}

TEST(HeadlessRunner, SameSeedInputAndStepGiveTheSameDump) {
    // A real ride, with traffic drawn from the seed; both runs start from an empty data folder
    // at the same place, since the dump names the files it uses.
    TempDir io;
    io.write("in.txt", "0 key down w\n0.3 tilt 0.7\n2.5 tilt -0.4\n3.2 key up w\n4 quit\n");
    std::string dumps[2];
    for (auto& dump : dumps) {
        auto r = runTiltride({"--headless", "--scene", "GamePlay", "--seed", "9", "--input",
                              io.file("in.txt"), "--data-dir", io.file("data"), "--dump",
                              io.file("d.json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        dump = io.read("d.json");
        std::filesystem::remove_all(io.file("data"));
    }
    EXPECT_EQ(dumps[0], dumps[1]);
    EXPECT_NE(dumps[0].find("\"ride\""), std::string::npos);
}

// The game's own diagnostics go to the log file, and to the terminal only with --verbose;
// errors (here: progress that cannot be saved) reach the terminal either way.
TEST(HeadlessRunner, TheLogFileTakesEveryLineAndTheTerminalOnlyErrorsUnlessVerbose) {
    TempDir dir;
    dir.write("not-a-folder", "");
    const std::string gameLine = "Creating Ads Handler Instance";
    const std::string storeError = "Progress store: cannot write to";
    const std::string badData = dir.file("not-a-folder") + "/data";

    auto quiet = runTiltride(
        {"--headless", "--frames", "5", "--data-dir", badData, "--log", dir.file("run.log")});
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find(gameLine), std::string::npos) << quiet.err;
    EXPECT_NE(quiet.err.find(storeError), std::string::npos) << quiet.err;
    const std::string log = dir.read("run.log");
    EXPECT_NE(log.find(gameLine), std::string::npos) << log;
    EXPECT_NE(log.find(storeError), std::string::npos) << log;

    auto verbose =
        runTiltride({"--headless", "--frames", "5", "--data-dir", dir.file("data"), "--verbose"});
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err;
    EXPECT_NE(verbose.err.find(gameLine), std::string::npos) << verbose.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/tiltride.log")))
        << "headless keeps no log of its own";

    auto cannotLog = runTiltride({"--headless", "--frames", "5", "--data-dir", dir.file("data"),
                                  "--log", dir.file("no-such-folder/run.log")});
    EXPECT_EQ(cannotLog.exitCode, 2);
    EXPECT_NE(cannotLog.err.find("cannot open log file"), std::string::npos) << cannotLog.err;
}

TEST(HeadlessRunner, ACallAtTimeZeroReachesTheStartedScene) {
    // The throttle held from the very first frame by a scripted press of the accelerate control.
    TempDir io;
    io.write("held.txt", "0 call GamePlayController.RaceClick true\n2 quit\n");
    io.write("idle.txt", "2 quit\n");
    float carSpeed[2] = {};
    for (int i = 0; i < 2; ++i) {
        auto r = runTiltride({"--headless", "--scene", "GamePlay", "--input",
                              io.file(i ? "idle.txt" : "held.txt"), "--data-dir", io.file("data"),
                              "--dump", io.file("d.json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        carSpeed[i] = nlohmann::json::parse(io.read("d.json"))["ride"]["carSpeed"].get<float>();
        std::filesystem::remove_all(io.file("data"));
    }
    EXPECT_GT(carSpeed[0], carSpeed[1] + 1.0f);
}

TEST(HeadlessRunner, TextThatIsNotUtf8NeitherAbortsNorEmptiesTheDump) {
    // A stored text and key with bytes that are not UTF-8, and a cached ad settings document
    // carrying such bytes in an event name: the dump is written, bad bytes replaced, on this
    // run and the next.
    TempDir dir;
    {
        auto prefs = engine::PlayerPrefs::open(dir.file("progress.sqlite"));
        prefs->setString("PlayerName", std::string("Ri\xff\xfe") + "der");
        prefs->setInt(std::string("Key\xc3"), 7);
        prefs->commit();
    }
    std::ofstream(dir.file("com.pembrook.tiltride.xml"), std::ios::binary)
        << "<r><Advertisement Name=\"Game\xff\x46\x61il\"><SkipCount>0</SkipCount>"
           "<AdvertisementType Name=\"Admob\"><Percentage>1</Percentage></AdvertisementType>"
           "</Advertisement></r>";
    for (int run = 0; run < 2; ++run) {
        auto r = runTiltride({"--headless", "--frames", "3", "--data-dir", dir.path(), "--dump",
                              dir.file("d.json")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const auto dump = nlohmann::json::parse(dir.read("d.json"));
        EXPECT_EQ(dump["prefs"]["PlayerName"]["value"],
                  "Ri\xef\xbf\xbd\xef\xbf\xbd"
                  "der");
        EXPECT_EQ(dump["prefs"]["Key\xef\xbf\xbd"]["value"], 7);
    }
}

// The local clock of a headless run starts where --now says (or at a fixed default) and moves
// on with the run, so the stamps a launch stores are the same at every replay; a text that is
// not a date and time is refused.
TEST(HeadlessRunner, NowFixesTheLocalClockAndBadTextsExitTwo) {
    TempDir dir;
    struct Case {
        std::vector<std::string> now;
        const char* stored;
    };
    const Case cases[] = {{{}, "01/01/2026 12:00:00"},
                          {{"--now", "12/31/2026 23:59:59"}, "12/31/2026 23:59:59"},
                          // the other form the help names
                          {{"--now", "2026-12-31 23:59:59"}, "12/31/2026 23:59:59"}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir.file("data"));
        std::vector<std::string> args{"--headless",      "--seconds",      "3.5",
                                      "--data-dir",      dir.file("data"), "--dump",
                                      dir.file("d.json")};
        args.insert(args.end(), c.now.begin(), c.now.end());
        auto r = runTiltride(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The first scene's launch check stores the clock as the run starts.
        auto prefs = nlohmann::json::parse(dir.read("d.json"))["prefs"];
        EXPECT_EQ(prefs["LaunchedCount"]["value"], 1);
        EXPECT_EQ(prefs["LastLaunchTime"]["value"], c.stored);
    }
    // An empty value is a mistake too, not the default.
    for (const char* bad : {"yesterday", "02/30/2026 10:00:00", "01/01/2026", ""}) {
        auto r = runTiltride(
            {"--headless", "--frames", "1", "--data-dir", dir.file("data"), "--now", bad});
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_NE(r.err.find("--now takes \"MM/DD/YYYY HH:MM:SS\" or \"YYYY-MM-DD HH:MM:SS\""),
                  std::string::npos)
            << r.err;
    }
}
