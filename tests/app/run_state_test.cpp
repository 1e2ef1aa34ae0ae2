// Class-wide run state (the ride's, the bike's, the road's and traffic's, the coins', the
// nitrous tank's, the HUD's) lives for the whole process. A ride that follows another in the
// same process must start as a fresh start of the program would on the same store: the same
// dump, frame for frame. Each start below is a new process of the runner, so the reference
// really is a fresh start.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/game_setup.h"
#include "engine/input.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "ride/bus_sound_controller.h"
#include "common/button_sound_controller.h"
#include "run_ui/end_score_displayer.h"
#include "run_ui/nitrous_indicator.h"
#include "run_ui/sound_controller.h"
#include "run_ui/total_coins.h"
#include "run_ui/ui_control.h"
#include "support/run_binary.h"

using testing_support::runTiltride;
using testing_support::TempDir;

namespace {

// Throttle, tilts across the lanes, a boost, the first-ride help panel closed; seed 2 crashes
// before 12 s, the brake goes on at 12.5 s (before the end screen's buttons are up 2 s after the
// crash: Space would press the focused one), and the game-over screen and the tally have banked
// the coins and the best score by 40 s.
const std::string kFirstRide =
    "0 key down w\n1 tilt 0.6\n3 key down lshift\n3.1 key up lshift\n5 tilt -0.6\n"
    "7.5 key down enter\n7.55 key up enter\n9 tilt 0.6\n12.5 key down space\n"
    "13 tilt -0.6\n17 tilt 0.6\n21 tilt -0.6\n25 tilt 0.6\n29 tilt 0\n";
// What the first ride leaves held at the reload, for the fresh start to hold as well: the
// throttle, and the brake (whose press the HUD of the first ride saw).
const std::string kHeldAtReload = "0 key down w\n12.5 key down space\n";
constexpr int kReloadAt = 40;
const std::string kReload = "40 scene GamePlay 2\n";
const std::string kSecondRide =
    "41 key up space\n42 key down w\n43 tilt 0.5\n45 key down lshift\n45.1 key up lshift\n"
    "47 tilt -0.5\n51 tilt 0\n";

std::string script(const std::string& events, double quitAt) {
    std::ostringstream out;
    out << events << quitAt << " quit\n";
    return out.str();
}

nlohmann::json run(const TempDir& io, const std::string& name, const std::string& scene,
                   const std::string& events, const std::string& dataDir) {
    io.write(name + ".txt", events);
    auto r = runTiltride({"--headless", "--scene", scene, "--seed", "2", "--input",
                          io.file(name + ".txt"), "--data-dir", dataDir, "--dump",
                          io.file(name + ".json")});
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    return nlohmann::json::parse(io.read(name + ".json"));
}

}  // namespace

TEST(RunState, ARideAfterARideStartsAsAFreshStartOnTheSameStore) {
    TempDir io;
    // The first ride on its own: the store it leaves is where the fresh start begins.
    const nlohmann::json first =
        run(io, "first", "GamePlay", script(kFirstRide, kReloadAt), io.file("first"));
    ASSERT_TRUE(first["ride"]["isGameEnded"].get<bool>())
        << "the first ride must crash; change its tilts";
    ASSERT_GT(first["ride"]["roadBlockCount"].get<int>(), 2)
        << "the first ride must ride some road";
    ASSERT_GT(first["prefs"]["BestScore"]["value"].get<int>(), 0) << "the tally must have run";

    // Right after the reload (the scene built, nothing of it started yet) and 14 s into the ride.
    for (double quitAt : {double(kReloadAt), kReloadAt + 14.0}) {
        SCOPED_TRACE("dump at " + std::to_string(quitAt) + " s");
        std::string secondRide;
        std::istringstream lines(kSecondRide);
        for (std::string line; std::getline(lines, line);)
            if (std::stod(line) < quitAt) secondRide += line + "\n";
        const std::string tag = std::to_string(static_cast<int>(quitAt));
        std::filesystem::remove_all(io.file("again"));
        nlohmann::json again =
            run(io, "again" + tag, "GamePlay", script(kFirstRide + kReload + secondRide, quitAt),
                io.file("again"));
        // The fresh start spends the first ride's time in an empty scene, so that frames and
        // clocks agree, then builds the ride with the same seed on a copy of the first ride's
        // store.
        std::filesystem::remove_all(io.file("fresh"));
        std::filesystem::copy(io.file("first"), io.file("fresh"),
                              std::filesystem::copy_options::recursive);
        nlohmann::json fresh =
            run(io, "fresh" + tag, "Empty", script(kHeldAtReload + kReload + secondRide, quitAt),
                io.file("fresh"));
        ASSERT_EQ(again["scene"], "GamePlay");
        // The ad orchestrator outlives scenes by design: it remembers the first ride's game-over
        // ad.
        again.erase("ads");
        fresh.erase("ads");
        // Game time stood still while the first ride's help panel was open; frames and real
        // time still agree.
        again.erase("time");
        fresh.erase("time");
        const nlohmann::json differences = nlohmann::json::diff(fresh, again);
        EXPECT_TRUE(differences.empty())
            << "what the earlier ride left behind (a JSON patch from the fresh "
               "start's dump to the reloaded one):\n"
            << differences.dump(1).substr(0, 4000);
    }
}

// The events and the current-instance fields are not reset: subscriptions end with their
// holders and the fields read as empty once their object is gone. Nothing of a ride is left
// in them once its scene is.
TEST(RunState, LeavingARideLeavesNoSubscriberOrCurrentInstanceBehind) {
    engine::World world;
    app::setUpGame(world);
    world.random().setSeed(2);
    ASSERT_TRUE(world.loadSceneNow("GamePlay"));
    world.input().keyDown("w");
    world.input().setAcceleration({0.6f, 0.0f, 0.0f});
    world.advanceSeconds(12, 1.0f / 60.0f);
    ASSERT_TRUE(UIControl::Static && NitrousIndicator::Static && BIKECamera::Static &&
                SoundController::Static && GamePlayController::SoundHandler &&
                ButtonSoundController::ButtonAudioSource)
        << "a ride holds them all";
    ASSERT_TRUE(playerBIKEControl::gameEnded.hasSubscribers());

    world.loadScene("Empty");
    world.step(1.0f / 60.0f);
    EXPECT_FALSE(playerBIKEControl::gameEnded.hasSubscribers());
    EXPECT_FALSE(playerBIKEControl::switchOnMagnetPower.hasSubscribers());
    EXPECT_FALSE(playerBIKEControl::switchOFFMagnetPower.hasSubscribers());
    EXPECT_FALSE(EndScoreDisplayer::showFullScreenAd.hasSubscribers());
    EXPECT_FALSE(UIControl::Static);
    EXPECT_FALSE(NitrousIndicator::Static);
    EXPECT_FALSE(BIKECamera::Static);
    EXPECT_FALSE(SoundController::Static);
    EXPECT_FALSE(GamePlayController::SoundHandler);
    EXPECT_FALSE(ButtonSoundController::ButtonAudioSource);
    EXPECT_FALSE(TotalCoins::staticInstance);
}
