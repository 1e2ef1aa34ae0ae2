// The placeholder main menu: time runs again, the balances show, and the start button or Enter
// leads into the ride through the loading scene.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/game_setup.h"
#include "engine/audio.h"
#include "engine/headless_audio_device.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/screen_point.h"
#include "engine/screen_text.h"
#include "engine/world.h"

namespace {

// Takes the same path from menu to ride twice, each time in a fresh world: once by pressing and
// releasing the start button, once by the enter key. Events wait in a queue of callbacks until the
// world polls its input source, so a frame has to run after each one is queued. The balances and
// the zero time scale are set before the menu loads, since its first frame is checked against
// them.
constexpr float kStep = 1.0f / 60.0f;

class Keys final : public engine::InputSource {
public:
    // Each callback runs in one poll and is then dropped. A callback must not push to the queue
    // itself, as that could invalidate the loop's iterators.
    void poll(engine::World& world) override {
        for (auto& f : next) f(world.input());
        next.clear();
    }
    std::vector<std::function<void(engine::Input&)>> next;
};

TEST(MainMenuPlaceholder, StartsTheRideFromTheButtonOrTheKey) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey);
        engine::World world;
        Keys keys;
        world.setInputSource(&keys);
        app::setUpGame(world);
        world.prefs().setInt("TotalCoins", 42);
        world.prefs().setInt("BestScore", 546);
        world.setTimeScale(0);  // as a paused ride leaves it
        ASSERT_TRUE(world.loadSceneNow("MainMenu"));
        world.runFrames(1, kStep);
        EXPECT_EQ(world.time().timeScale, 1.0f);
        EXPECT_EQ(world.find("Balance")->getComponent<engine::ScreenText>()->text,
                  "COINS 42    BEST SCORE 546");
        if (byKey) {
            keys.next.push_back([](engine::Input& in) { in.keyDown("enter"); });
        } else {
            const glm::vec2 at = engine::screenPointOf(world, *world.find("StartButton")).value();
            keys.next.push_back([at](engine::Input& in) { in.pointerPress(at); });
            // The press gets a frame of its own; queued together, press and release would arrive
            // in the same poll.
            world.runFrames(1, kStep);
            keys.next.push_back([at](engine::Input& in) { in.pointerRelease(at); });
        }
        world.runFrames(1, kStep);
        EXPECT_EQ(world.sceneName(), "VEXAInGameLoadingAnimated");
        EXPECT_EQ(world.prefs().getString("VEXASceneToLoadName"), "GamePlay");
        // 120 frames of 1/60 s make 2 s, which covers that second with time to spare.
        world.runFrames(120, kStep);  // the loading screen's second, then the build
        EXPECT_EQ(world.sceneName(), "GamePlay");
        EXPECT_EQ(world.audio().headless()->timesPlayed("buttonClick"), 1);
        EXPECT_TRUE(world.audio().headless()->stopped().empty()) << "the click plays out";
    }
}

}  // namespace
