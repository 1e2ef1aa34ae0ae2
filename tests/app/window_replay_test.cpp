// A ride in the window, driven by the keyboard at whatever pace the display gives, recorded
// and replayed headless: the window steps on the same fixed step as a headless run, so the
// replay ends with the distance, score and coins the window showed.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "app/window_runner.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sdl/xvfb_child.h"
#include "ride/game_play_controller.h"
#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

XVFB_TEST(WindowReplay, AKeyboardRideInTheWindowReplaysHeadlessToTheSameFigures) {
    TempDir dir;
    app::WindowOptions o;
    o.scene = "GamePlay";
    o.frames = 900;
    // The simulation steps on a fixed step whatever the display's pace: at most 60 frames a
    // second makes the 900 frames some 15 s of riding on a fast idle machine too.
    o.fpsCap = 60;
    o.recordFile = dir.file("window.rec");
    o.afterFrame = [](engine::World&, engine::SdlWindow& window, long long frame) {
        auto key = [&](bool down, SDL_Keycode k) {
            testing_support::pushKey(window.id(), down, k);
        };
        if (frame == 0) key(true, SDLK_w);
        // Weave: A and D in turn, held for a while each, the throttle held throughout.
        if (frame % 60 == 10) key(true, (frame / 60) % 2 ? SDLK_a : SDLK_d);
        if (frame % 60 == 40) key(false, (frame / 60) % 2 ? SDLK_a : SDLK_d);
        // The first-ride help, once it is up, closed as a player does.
        if (frame % 120 == 119) {
            key(true, SDLK_RETURN);
            key(false, SDLK_RETURN);
        }
        if (frame == 300) key(true, SDLK_LSHIFT);
        if (frame == 303) key(false, SDLK_LSHIFT);
    };
    ASSERT_EQ(app::runWindow(o), 0);
    const int distance = GamePlayController::distanceTravelled;
    const int score = GamePlayController::gameplayScore;
    const int coins = GamePlayController::collectedCoinsCounts;
    // On a slow machine the ride may crash and Enter start the next one: whichever ride is on
    // at the end, it went somewhere.
    EXPECT_GT(distance, 0) << "the ride went somewhere";

    const std::string recording = dir.read("window.rec");
    EXPECT_NE(recording.find(" key down w\n"), std::string::npos);
    EXPECT_NE(recording.find(" tilt "), std::string::npos) << "A and D tilt the bike";

    auto replay = runTiltride({"--headless", "--replay", dir.file("window.rec"), "--data-dir",
                               dir.file("replay"), "--dump", dir.file("replay.json")});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    const auto ride = nlohmann::json::parse(dir.read("replay.json"))["ride"];
    EXPECT_EQ(ride["distanceTravelled"].get<int>(), distance);
    EXPECT_EQ(ride["gameplayScore"].get<int>(), score);
    EXPECT_EQ(ride["collectedCoinsCounts"].get<int>(), coins);
}
