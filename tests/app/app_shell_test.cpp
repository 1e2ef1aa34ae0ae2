// The app shell as the game runs headless: the back key's exit dialogues in the menu and the
// ride, and the update invitation, driven by input scripts, read from the dump and the log.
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

struct Launch {
    int exitCode = -1;
    nlohmann::json dump;
    std::string log;
    int objectsNamed(const std::string& name) const {
        int n = 0;
        for (const auto& o : dump["objects"]) n += o["name"] == name;
        return n;
    }
    int logLines(const std::string& text) const {
        std::istringstream in(log);
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line == text;
        return n;
    }
};

// A launch from the first scene (or `scene`) on the data folder, for `seconds`.
Launch launch(const TempDir& dir, const std::string& script, double seconds,
              const std::string& scene = "") {
    dir.write("in.txt", script);
    std::vector<std::string> args = {"--headless",     "--seconds",        std::to_string(seconds),
                                     "--input",        dir.file("in.txt"), "--data-dir",
                                     dir.file("data"), "--dump",           dir.file("d.json"),
                                     "--log",          dir.file("log.txt")};
    if (!scene.empty()) args.insert(args.end(), {"--scene", scene});
    Launch r;
    auto result = runTiltride(args);
    r.exitCode = result.exitCode;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    r.dump = nlohmann::json::parse(dir.read("d.json"));
    r.log = dir.read("log.txt");
    return r;
}

TEST(AppShell, QuittingFromTheMenusExitDialogueEndsTheRunCleanlyWithTheStoreKept) {
    TempDir dir;
    // The menu is up soon after the start; back opens the dialogue, QUIT quits.
    Launch quit = launch(dir,
                         "4 key down escape\n4.05 key up escape\n"
                         "4.5 tap ExitYesBtn\n",
                         30);
    EXPECT_EQ(quit.exitCode, 0);
    EXPECT_LT(quit.dump["unscaledTime"].get<double>(), 6.0) << "the run ended at QUIT";
    EXPECT_EQ(quit.dump["timeScale"].get<double>(), 1.0);
    EXPECT_EQ(quit.logLines("Quting Application"), 1);
    EXPECT_EQ(quit.logLines("Trying to Log Flurry Event MainMenuExitDialogue"), 1);
    // What the store held at QUIT is there for the next launch: its launch count goes on.
    Launch next = launch(dir, "", 0.5);
    EXPECT_EQ(next.dump["prefs"]["LaunchedCount"]["value"].get<int>(), 2);
}

TEST(AppShell, LeavingTheRideFromItsExitDialogueGoesToTheMenuWithItsAdEvent) {
    TempDir dir;
    // The first ride's help panel closed, then back in the ride and LEAVE.
    Launch r = launch(dir,
                      "7.5 key down enter\n7.55 key up enter\n"
                      "9 key down escape\n9.05 key up escape\n"
                      "10 tap ExitYesBtn\n",
                      14, "GamePlay");
    EXPECT_EQ(r.dump["scene"], "MainMenu");
    EXPECT_EQ(r.dump["timeScale"].get<double>(), 1.0);
    EXPECT_EQ(r.logLines("Instantiating Exit Dialogue"), 1);
    EXPECT_EQ(r.logLines("Trying to Log Flurry Event GameplayExitDialogue"), 1);
    EXPECT_EQ(r.logLines("Trying to Log Flurry Event GameplayHome"), 1);
}

TEST(AppShell, TheUpdateInvitationShowsOnTheFirstMenuFrameOnceALaunch) {
    const struct {
        const char* live;  // the version the settings announce; the app is 1.0
        bool shown;
    } cases[] = {{"2.0", true}, {"1.0", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.live);
        TempDir dir;
        std::filesystem::create_directories(dir.file("data"));
        // The ad settings document as a download left it in the data folder.
        dir.write("data/com.pembrook.tiltride.xml",
                  std::string("<Root><AdShowDelay Value=\"0\"/><UpdateVersionDialogue><SkipCount>0"
                              "</SkipCount><Text>Version 2.0 is out</Text><LiveVersion Value=\"") +
                      c.live + "\"/></UpdateVersionDialogue></Root>");
        Launch first = launch(dir, "", 4.0);
        EXPECT_EQ(first.dump["scene"], "MainMenu");
        EXPECT_EQ(first.objectsNamed("UpdateDialogue(Clone)"), c.shown ? 1 : 0);
        if (!c.shown) continue;
        // NOT NOW, then the menu a second time in the same launch: no second invitation.
        Launch again = launch(dir, "4 tap UpdateNotNowBtn\n4.5 scene MainMenu\n", 5.5);
        EXPECT_EQ(again.dump["scene"], "MainMenu");
        EXPECT_EQ(again.objectsNamed("UpdateDialogue(Clone)"), 0);
    }
}

}  // namespace
