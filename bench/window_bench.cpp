// The window build's frame: the Showcase scene drawn at 1280x720 (World::step with the GL
// renderer, then presenting the frame), and the time from starting the program to its first
// presented frame. Run it under a display; on a machine without a GPU:
//
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24"
//       build/bench/tiltride_bench --benchmark_filter=Window
//
// Mesa's llvmpipe then renders in software on as many threads as LP_NUM_THREADS allows.
// Aims: a frame in under half the 16.7 ms budget of 60 frames a second with software rendering
// on 2 cores (the "budget" counter is the share of 16.7 ms). The program's start to its first
// frame is in startup_memory_bench.cpp.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "bench/window_run.h"
#include "engine/audio.h"
#include "engine/camera_system.h"
#include "engine/prefs.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_input_source.h"
#include "engine/sdl/sdl_window.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"

namespace {

using bench::haveDisplay;
using bench::WindowRun;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr float kFrame = 1.0f / 60.0f;

// One frame of the Showcase at 1280x720: the frame loop and the drawing, then presenting.
void BM_WindowShowcaseFrame(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run (see the top of window_bench.cpp)");
        return;
    }
    WindowRun run;
    if (!run.open(1280, 720)) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    // The driver compiles shader variants on first use; the figure is the steady frame.
    for (int i = 0; i < 30; ++i) run.frame();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) run.frame();
    const double ms =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count() /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const auto& stats = run.renderer->stats();
    state.counters["frame_ms"] = ms;
    state.counters["budget"] = ms / kBudgetMs;  // share of a 60 Hz frame
    state.counters["draws"] = stats.drawCalls;
    state.counters["objects"] = stats.objects;
    state.SetLabel(run.window->glRenderer());
}
BENCHMARK(BM_WindowShowcaseFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// One frame of a fast ride in the window: the bike at full throttle for 20 s first (stepped
// without drawing), so that the traffic, coins and pickups of a real ride are on the road.
void BM_WindowGameplayFrame(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run (see the top of window_bench.cpp)");
        return;
    }
    WindowRun run;
    if (!run.open(1280, 720, "GamePlay")) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    run.world->random().setSeed(11);
    // A player who has seen the first-time help panel, which holds the run while it is open.
    run.world->prefs().setInt("FirstTimeTruck", 1);
    run.world->setRenderer(nullptr);
    run.world->step(kFrame);
    if (auto* controller = run.world->findObjectOfType<GamePlayController>())
        controller->RaceClick(true);
    run.world->advanceSeconds(20.0, kFrame);
    run.world->setRenderer(run.renderer.get());
    for (int i = 0; i < 30; ++i) run.frame();
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    double traffic = 0;
    for (auto _ : state) {
        run.frame();
        traffic += static_cast<double>(run.world->findObjectsWithTag("trafficCar").size());
    }
    const double n =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / n;
    state.counters["frame_ms"] = ms;
    state.counters["budget"] = ms / kBudgetMs;
    state.counters["traffic"] = traffic / n;
    state.counters["draws"] = run.renderer->stats().drawCalls;
}
BENCHMARK(BM_WindowGameplayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// From opening the window (SDL, the GL context, shaders, procedural textures, the font, the
// sound device and its synthesised clips) to the first frame presented, in this process.
void BM_WindowOpenToFirstFrame(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run (see the top of window_bench.cpp)");
        return;
    }
    for (auto _ : state) {
        auto run = std::make_unique<WindowRun>();
        if (!run->open(1280, 720)) {
            state.SkipWithError(run->error.c_str());
            return;
        }
        run->frame();
        state.PauseTiming();  // closing is not part of the figure
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowOpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
