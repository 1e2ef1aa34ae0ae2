#pragma once
// A fresh ride: the ride statics as a new process has them, a world with a memory-only progress
// store, a fixed seed and step, and input fed at the start of frames the way devices feed it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/box_collider.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"
#include "ride/just_one_heavy_vechile_on_scene.h"
#include "ride/player_bike_control.h"
#include "ride/road_generator.h"
#include "run_ui/run_state.h"
#include "ride/coin_control.h"
#include "run_ui/help_controller.h"
#include "run_ui/nitrous_indicator.h"
#include "run_ui/tilt_tuto.h"

namespace ridetest {

constexpr float kStep = 1.0f / 60.0f;

// Input edges queued by the test and written at the start of the next frame.
class ScriptedInput final : public engine::InputSource {
public:
    void poll(engine::World& world) override {
        auto actions = std::move(pending_);
        pending_.clear();
        for (auto& a : actions) a(world.input());
        pending_ = std::move(next_);
        next_.clear();
    }
    void press(const std::string& key) {
        pending_.push_back([key](engine::Input& in) { in.keyDown(key); });
    }
    void release(const std::string& key) {
        pending_.push_back([key](engine::Input& in) { in.keyUp(key); });
    }
    // A press at a reference-pixel point, released on the frame after.
    void tap(glm::vec2 at) {
        pending_.push_back([at](engine::Input& in) { in.pointerPress(at); });
        pending_.push_back([this, at](engine::Input&) {
            next_.push_back([at](engine::Input& in) { in.pointerRelease(at); });
        });
    }
    void tilt(float x) {
        pending_.push_back([x](engine::Input& in) { in.setAcceleration({x, 0.0f, 0.0f}); });
    }

private:
    std::vector<std::function<void(engine::Input&)>> pending_;
    std::vector<std::function<void(engine::Input&)>> next_;  // for the frame after
};

// Process-wide state back to a new process's, as the gameplay scene does before it is built;
// for the tests that build their objects without the scene.
inline void resetRideStatics() {
    ride::resetRunState();
}

class RideFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetRideStatics();
        app::setUpGame(world);
        world.random().setSeed(7);
        world.setInputSource(&input);
        // The first-time help panel holds a run while it is open; rides here come after it.
        world.prefs().setInt(HelpController::kShownKey, 1);
    }

    // Builds the gameplay scene for a stored vehicle and environment. Without the tilt hint's
    // link to the controller the run never begins spawning on its own.
    void load(int selectedBus = 0, int selectedEnv = 0, bool hintStartsRun = true) {
        world.prefs().setInt("SelectedBus", selectedBus);
        world.prefs().setInt("SelectedEnv", selectedEnv);
        // Every load is a first run: from the third run on the tilt hint goes at once.
        world.prefs().setInt("tiltPlayTimes", 0);
        ASSERT_TRUE(world.loadSceneNow("GamePlay"));
        if (!hintStartsRun) world.findObjectOfType<TiltTuto>()->controller = nullptr;
        step();  // the controller's first frame spawns the bike
        ASSERT_NE(bike(), nullptr);
    }

    void step(int frames = 1) { world.runFrames(frames, kStep); }
    void seconds(double s) { world.advanceSeconds(s, kStep); }
    // Steps until the condition holds, at most `limit` seconds; false if it never did.
    bool stepUntil(const std::function<bool()>& condition, double limit) {
        const double end = world.time().unscaledTime + limit;
        while (world.time().unscaledTime < end) {
            if (condition()) return true;
            step();
        }
        return condition();
    }

    // Puts a van right ahead on the bike's line (the bike is faster than any traffic) and rides
    // into it; false if the crash never came.
    bool crashIntoVan(float ahead = 8.0f) {
        engine::GameObject* bikeObject = &bike()->gameObject();
        {
            engine::World::BuildScope build(world);
            engine::GameObject* van = world.instantiate(controller()->trafficCars[3]);
            van->transform().setPosition(bikeObject->transform().position() +
                                         glm::vec3(0.0f, 0.0f, ahead));
            crashedInto = van;
        }
        return stepUntil([] { return GamePlayController::isGameEnded; }, 10);
    }

    // Traffic passes through the bike from now on: its collider becomes a trigger, so it still
    // rides into road segments, pickups and close-call volumes but never crashes. For cases
    // about something else than traffic that ride long at speed.
    void ghostRider() {
        bike()->gameObject().getComponent<engine::BoxCollider>()->isTrigger = true;
    }

    GamePlayController* controller() { return world.findObjectOfType<GamePlayController>(); }
    playerBIKEControl* bike() { return world.findObjectOfType<playerBIKEControl>(); }
    BIKECamera* chaseCamera() { return world.findObjectOfType<BIKECamera>(); }
    int countTagged(const std::string& tag) {
        return static_cast<int>(world.findObjectsWithTag(tag).size());
    }

    engine::Ref<engine::GameObject> crashedInto;
    engine::ScopedLogCapture log;
    engine::World world;
    ScriptedInput input;
};

}  // namespace ridetest
