#pragma once
// A fresh gameplay scene with its HUD: the ride statics as a new process has them, a
// memory-only progress store, a fixed seed and step, and pointer and key edges fed at the start
// of frames the way devices feed them. Controls are reached where a player would press them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/screen_point.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"
#include "run_ui/run_state.h"
#include "ride/ride_fixture.h"
#include "run_ui/end_score_displayer.h"
#include "run_ui/nitrous_indicator.h"
#include "run_ui/ui_control.h"

namespace hudtest {

constexpr float kStep = 1.0f / 60.0f;

// Input edges queued by the test, written at the start of the next frame.
class QueuedInput final : public engine::InputSource {
public:
    void poll(engine::World& world) override {
        auto now = std::move(queue_);
        queue_.clear();
        for (auto& a : now) a(world.input());
    }
    void press(glm::vec2 at) {
        queue_.push_back([at](engine::Input& in) { in.pointerPress(at); });
    }
    void release(glm::vec2 at) {
        queue_.push_back([at](engine::Input& in) { in.pointerRelease(at); });
    }
    void keyDown(const std::string& key) {
        queue_.push_back([key](engine::Input& in) { in.keyDown(key); });
    }
    void keyUp(const std::string& key) {
        queue_.push_back([key](engine::Input& in) { in.keyUp(key); });
    }
    void releaseAll() {
        queue_.push_back([](engine::Input& in) { in.releaseAll(); });
    }

private:
    std::vector<std::function<void(engine::Input&)>> queue_;
};

// The window shapes a layout is checked at: 16:9, 4:3, 16:9 at 1080 and 21:9.
inline const std::array<glm::vec2, 4> kWindowShapes{
    glm::vec2(1280.0f, 720.0f), glm::vec2(800.0f, 600.0f), glm::vec2(1920.0f, 1080.0f),
    glm::vec2(2560.0f, 1080.0f)};
inline std::string shapeName(glm::vec2 shape) {
    return std::to_string(static_cast<int>(shape.x)) + "x" +
           std::to_string(static_cast<int>(shape.y));
}

// [Screen geometry] Rects of reference pixels, and the same in a window's own pixels, where
// overlaps and roundness show.
inline bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}
inline std::string describe(const engine::ScreenRect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) +
           " x " + std::to_string(r.height) + ")";
}
inline engine::ScreenRect inWindowPixels(const engine::ScreenRect& r, glm::vec2 window) {
    const glm::vec2 k = window / glm::vec2(engine::kReferenceWidth, engine::kReferenceHeight);
    return {r.x * k.x, r.y * k.y, r.width * k.x, r.height * k.y};
}

// The events keep no subscriber beyond its test: subscriptions end with their holders.
inline void resetHudStatics() {
    ride::resetRunState();
}

class HudFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetHudStatics();
        app::setUpGame(world);
        world.random().setSeed(7);
        world.setInputSource(&input);
    }
    void TearDown() override { world.setTimeScale(1); }

    // The gameplay scene for a stored vehicle, after the controller's first frame.
    void load(int selectedBus = 0) {
        world.prefs().setInt("SelectedBus", selectedBus);
        // Bought, as the menus leave a choice.
        if (selectedBus > 0) world.prefs().setInt("LockBus" + std::to_string(selectedBus), 1);
        ASSERT_TRUE(world.loadSceneNow("GamePlay"));
        step();
        ASSERT_NE(hud(), nullptr);
    }

    void step(int frames = 1) { world.runFrames(frames, kStep); }
    void seconds(double s) { world.advanceSeconds(s, kStep); }
    bool stepUntil(const std::function<bool()>& condition, double limit) {
        const double end = world.time().unscaledTime + limit;
        while (world.time().unscaledTime < end) {
            if (condition()) return true;
            step();
        }
        return condition();
    }

    // Where a press on the named object lands, as a player sees it.
    glm::vec2 pointOf(const std::string& name) {
        engine::GameObject* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        auto at = engine::screenPointOf(world, *o);
        EXPECT_TRUE(at.has_value()) << name << " is not on the screen";
        return at.value_or(glm::vec2(-1.0f));
    }
    // Press (one frame), release (the next).
    void press(const std::string& name) {
        input.press(pointOf(name));
        step();
    }
    void release(const std::string& name) {
        input.release(pointOf(name));
        step();
    }
    void tap(const std::string& name) {
        press(name);
        release(name);
    }
    void key(const std::string& name) {
        input.keyDown(name);
        step();
        input.keyUp(name);
        step();
    }

    // Rides into a van put right ahead on the bike's line; false if the crash never came.
    bool crash() {
        engine::GameObject* bikeObject = &bike()->gameObject();
        {
            engine::World::BuildScope build(world);
            engine::GameObject* van = world.instantiate(controller()->trafficCars[3]);
            van->transform().setPosition(bikeObject->transform().position() +
                                         glm::vec3(0.0f, 0.0f, 8.0f));
        }
        return stepUntil([] { return GamePlayController::isGameEnded; }, 10);
    }

    // The end screen after a crash, its buttons slid in: the endless tally's, or in a level,
    // the level's own screen (which keeps the endless one out of sight).
    void toTheEndScreen() {
        input.keyDown("w");
        seconds(1.0);
        ASSERT_TRUE(crash());
        input.keyUp("w");
        ASSERT_TRUE(stepUntil(
            [this] { return shown(hud()->GameEndMenu) || world.find("GameFailScreen"); }, 5.0));
        seconds(1.5);
    }

    UIControl* hud() { return UIControl::Static.get(); }
    GamePlayController* controller() { return world.findObjectOfType<GamePlayController>(); }
    playerBIKEControl* bike() { return world.findObjectOfType<playerBIKEControl>(); }
    bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    bool looksPressed(const engine::Ref<engine::MeshRenderer>& r, const ControlLooks& looks) {
        return r && r->sharedMaterial == looks[1];
    }

    engine::ScopedLogCapture log;
    engine::World world;
    QueuedInput input;
};

}  // namespace hudtest
