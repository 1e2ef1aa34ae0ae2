// Changing scene through the loading scene, headless: from VEXAApplication.LoadLevel("GamePlay")
// in the main menu to the first frame of the ride. Time is the whole change; the counters are
// its frames, the worst single frame of it (the frame budget at 60 Hz is 16.7 ms) and, for
// comparison, the one frame a direct load of the ride spends building it all at once.
// Figures on the development container (Debian 12, 15 cores, RelWithDebInfo, busy), the ride
// built in one step: 64 frames (1.07 s of game time, the loading screen's one-second wait
// first), 1.4 to 1.6 ms of work in all, the worst frame 0.9 ms; a direct load's frame 0.4 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/game_setup.h"
#include "engine/world.h"
#include "shell/vexa_application.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void BM_LoadLevelToFirstRideFrame(benchmark::State& state) {
    double worst = 0;
    double frames = 0;
    for (auto _ : state) {
        engine::World world;
        app::setUpGame(world);
        world.loadSceneNow("MainMenu");
        world.step(kFrame);
        const auto start = Clock::now();
        VEXAApplication::LoadLevel("GamePlay");
        int n = 0;
        do {
            const auto t = Clock::now();
            world.step(kFrame);
            worst = std::max(worst, millisSince(t));
            ++n;
        } while (world.sceneName() != "GamePlay" && n < 1000);
        world.step(kFrame);  // the ride's first frame: its behaviours start
        state.SetIterationTime(millisSince(start) / 1000.0);
        frames += n + 1;
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["worstFrameMs"] = worst;
}
// Manual time: the set-up of the menu and the world's end are no part of the change.
BENCHMARK(BM_LoadLevelToFirstRideFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DirectRideLoadFrame(benchmark::State& state) {
    for (auto _ : state) {
        engine::World world;
        app::setUpGame(world);
        world.loadSceneNow("MainMenu");
        world.step(kFrame);
        world.loadScene("GamePlay");
        const auto start = Clock::now();
        world.step(kFrame);  // builds the whole ride at the end of this frame
        state.SetIterationTime(millisSince(start) / 1000.0);
    }
}
BENCHMARK(BM_DirectRideLoadFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
