// Changing scene through the loading scene: from VEXAApplication.LoadLevel("GamePlay") in the
// main menu to the first drawn frame of the ride. Time is the whole change; the counters are its
// frames, the worst single frame while the loading scene is up (the frame budget at 60 Hz is
// 16.7 ms; the aim is no frame over 33 ms) and the ride's first frame (its behaviours start and
// it is drawn for the first time). Each runs twice in one run: "oneStep" builds the ride in one
// frame, as it was loaded before, and "steps" in its five build steps, one a frame, as now.
// The window figures draw every frame with the GL renderer; run them under a display:
//
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24"
//       build/bench/tiltride_bench --benchmark_filter=LoadLevel
//
// Figures on the development container (Debian 12, 15 cores, RelWithDebInfo, Xvfb and llvmpipe,
// load average near 50): headless, oneStep 64 frames, 1.0 to 1.2 ms of work in all, the worst
// loading frame 0.8 to 1.0 ms; steps 68 frames, 1.4 to 1.7 ms, the worst 0.8 ms (the ride's whole
// build is 0.5 ms). In the window both change in 0.6 to 0.9 s (the loading screen's one-second
// wait, in 64 to 68 frames), the worst loading frame 28 to 55 ms either way (the loading
// screen's own drawing on a busy software rasteriser; the build steps are no slower than the
// frames around them), and the ride's first frame 50 to 80 ms, of which 30 to 40 ms is the
// driver compiling the 3D programs at their first use (a second ride in the same window takes
// 20 to 30 ms).
// Since the renderer draws each of its programs once between frames after the start (one
// compile a frame, spread over the start-up loader and the menu), the frames here prepare as
// the window runner does. Before and after in one run (Release, LP_NUM_THREADS=2, load 9 to
// 12): the worst loading frame 13 to 16 ms before, 10 to 16 ms after; the ride's first frame
// 37 to 51 ms on average (worst 41 to 58 ms) before, 25 to 36 ms (worst 28 to 50 ms) after.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "app/game_setup.h"
#include "bench/window_run.h"
#include "engine/world.h"
#include "scenes/gameplay_scene.h"
#include "common/scene_names.h"
#include "common/vexa_application.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// range(0): 0 builds the ride in one step, 1 in its steps.
void registerRide(engine::World& world, const benchmark::State& state) {
    if (state.range(0) == 0)
        world.scenes().add(scene_names::kGamePlay, scenes::buildGameplayScene);
    else
        world.scenes().addSteps(scene_names::kGamePlay, scenes::gameplaySceneSteps());
}

struct Change {
    double totalMs = 0, worstLoadingMs = 0, firstRideMs = 0;
    int frames = 0;
};

// From LoadLevel to the end of the ride's first frame; `frame` runs one frame (and draws it).
template <class Frame>
Change changeToTheRide(engine::World& world, Frame&& frame) {
    Change c;
    const auto start = Clock::now();
    VEXAApplication::LoadLevel("GamePlay");
    do {
        const auto t = Clock::now();
        frame();
        c.worstLoadingMs = std::max(c.worstLoadingMs, millisSince(t));
        ++c.frames;
    } while (world.sceneName() != "GamePlay" && c.frames < 1000);
    const auto t = Clock::now();
    frame();  // the ride's first frame: its behaviours start and it is drawn
    c.firstRideMs = millisSince(t);
    ++c.frames;
    c.totalMs = millisSince(start);
    return c;
}

void report(benchmark::State& state, const Change& sum, double worstLoading, double worstFirst) {
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["frames"] = sum.frames / n;
    state.counters["worstLoadingFrameMs"] = worstLoading;
    state.counters["firstRideFrameMs"] = sum.firstRideMs / n;
    state.counters["worstFirstRideFrameMs"] = worstFirst;
    state.SetLabel(state.range(0) == 0 ? "oneStep" : "steps");
}

void BM_LoadLevelToFirstRideFrame(benchmark::State& state) {
    Change sum;
    double worstLoading = 0, worstFirst = 0;
    for (auto _ : state) {
        engine::World world;
        app::setUpGame(world);
        registerRide(world, state);
        world.loadSceneNow("MainMenu");
        world.step(kFrame);
        const Change c = changeToTheRide(world, [&] { world.step(kFrame); });
        state.SetIterationTime(c.totalMs / 1000.0);
        sum.frames += c.frames;
        sum.firstRideMs += c.firstRideMs;
        worstLoading = std::max(worstLoading, c.worstLoadingMs);
        worstFirst = std::max(worstFirst, c.firstRideMs);
    }
    report(state, sum, worstLoading, worstFirst);
}
// Manual time: the set-up of the menu and the world's end are no part of the change.
BENCHMARK(BM_LoadLevelToFirstRideFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A window frame as the window runner makes it: the world's step drawn, presented, then up to
// 4 ms of what the renderer has still to prepare (pictures, the programs' first draws).
void windowFrame(bench::WindowRun& run) {
    run.frame();
    const auto until = Clock::now() + std::chrono::milliseconds(4);
    while (run.renderer->prepare() && Clock::now() < until) {
    }
}

// The same in a window, every frame drawn and presented.
void BM_WindowLoadLevelToFirstRideFrame(benchmark::State& state) {
    if (!bench::haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run (see the top of scene_load_bench.cpp)");
        return;
    }
    Change sum;
    double worstLoading = 0, worstFirst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<bench::WindowRun>();
        if (!run->open(1280, 720, "MainMenu")) {
            state.SkipWithError(run->error.c_str());
            return;
        }
        registerRide(*run->world, state);
        for (int i = 0; i < 10; ++i) windowFrame(*run);  // the menu's own first draws
        state.ResumeTiming();
        const Change c = changeToTheRide(*run->world, [&] { windowFrame(*run); });
        state.SetIterationTime(c.totalMs / 1000.0);
        sum.frames += c.frames;
        sum.firstRideMs += c.firstRideMs;
        worstLoading = std::max(worstLoading, c.worstLoadingMs);
        worstFirst = std::max(worstFirst, c.firstRideMs);
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    report(state, sum, worstLoading, worstFirst);
}
BENCHMARK(BM_WindowLoadLevelToFirstRideFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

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
