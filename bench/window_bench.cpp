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
#include <epoxy/gl.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game_setup.h"
#include "bench/window_run.h"
#include "engine/audio.h"
#include "engine/box_collider.h"
#include "engine/camera_system.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_input_source.h"
#include "engine/sdl/sdl_window.h"
#include "engine/world.h"
#include "ride/bike_camera.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"

namespace {

using bench::haveDisplay;
using bench::WindowRun;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr float kFrame = 1.0f / 60.0f;

// The CPU time of every thread of the process so far.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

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

// The fill work of a frame, in fragments a pixel of the window: those the rasteriser made
// (before the depth test; llvmpipe counts them as fragment shader invocations) and those that
// were drawn (passed the depth test). Unlike the time, these do not move with the machine's
// load: the steps are fixed, so the same build counts the same. Each counted frame waits for
// its result, so they are counted in frames of their own before the timed ones; a driver
// without pipeline statistics gives no count (frames 0).
struct FillCount {
    int frames = 0;
    double rasterised = 0, drawn = 0;
};
FillCount countFill(WindowRun& run, int frames) {
    FillCount c;
    if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) return c;
    GLuint queries[2];
    glGenQueries(2, queries);
    const glm::ivec2 size = run.window->drawableSize();
    const double pixels = static_cast<double>(std::max(size.x * size.y, 1));
    for (int i = 0; i < frames; ++i) {
        glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries[0]);
        glBeginQuery(GL_SAMPLES_PASSED, queries[1]);
        run.world->step(kFrame);
        glEndQuery(GL_SAMPLES_PASSED);
        glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
        run.window->present();
        GLuint64 rasterised = 0, drawn = 0;
        glGetQueryObjectui64v(queries[0], GL_QUERY_RESULT, &rasterised);
        glGetQueryObjectui64v(queries[1], GL_QUERY_RESULT, &drawn);
        c.rasterised += static_cast<double>(rasterised) / pixels;
        c.drawn += static_cast<double>(drawn) / pixels;
        ++c.frames;
    }
    glDeleteQueries(2, queries);
    c.rasterised /= frames;
    c.drawn /= frames;
    return c;
}

// The timed frames' figures: the mean, median, 99th percentile and longest frame, the share
// of a 60 Hz frame, and the CPU time of every thread (llvmpipe's too) a frame, which on a busy
// machine grows less than the frame's wall time does.
void frameCounters(benchmark::State& state, std::vector<double> ms, double cpuMs) {
    const double n = static_cast<double>(ms.size());
    state.counters["cpu_ms"] = cpuMs / n;
    double sum = 0;
    for (double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * (n - 1.0) + 0.5))];
    };
    state.counters["frame_ms"] = sum / n;
    state.counters["p50_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["budget"] = sum / n / kBudgetMs;
    state.counters["fps"] = 1000.0 * n / sum;
}

// A ride in the window at full throttle for 20 s, stepped without drawing (the bike's collider
// a trigger, so that the run never ends), so that the traffic, coins and pickups of a real ride
// are on the road; then drawn from here on. False, with the reason in run.error, when the
// window does not open.
bool startFastRide(WindowRun& run, int env, int width, int height) {
    run.world = std::make_unique<engine::World>();
    app::setUpGame(*run.world);
    run.world->random().setSeed(11);
    // A player who has seen the first-time help panel, which holds the run while it is open.
    run.world->prefs().setInt("FirstTimeTruck", 1);
    run.world->prefs().setInt("SelectedEnv", env);
    if (!run.open(width, height, "GamePlay", false)) return false;
    // The throttle is held through the world's input, which the window's events must not let
    // go (the window of an X server without a window manager loses the focus at once).
    run.world->setInputSource(nullptr);
    run.world->setRenderer(nullptr);
    run.world->step(kFrame);
    if (auto* bike = run.world->findObjectOfType<playerBIKEControl>())
        if (auto* box = bike->gameObject().getComponent<engine::BoxCollider>())
            box->isTrigger = true;
    if (auto* controller = run.world->findObjectOfType<GamePlayController>())
        controller->RaceClick(true);
    run.world->input().keyDown("w");  // the throttle, held from here on
    run.world->advanceSeconds(20.0, kFrame);
    run.world->setRenderer(run.renderer.get());
    return true;
}

// One frame of a fast ride in the window, in each environment (0 hills, 1 city) and each
// camera mode (0 chase, 1 first person, 2 high chase): the bike at full throttle for 20 s first
// (stepped without drawing, its collider a trigger so that the run never ends), so that the
// traffic, coins and pickups of a real ride are on the road; then every frame on the fixed
// step, timed one by one. Counters: the mean, median, 99th percentile and longest frame, the
// draw calls and triangles a frame (mean and most), and llvmpipe's rendering threads
// (LP_NUM_THREADS; 0 is all cores), the CPU time of all threads a frame, and the fill work
// (frags_px, drawn_px: see countFill). Aims: 8 ms mean and 12 ms at the 99th percentile on 2
// threads, at most 60 draw calls.
//
// Figures on the development container (15 cores shared with other builds, load 50 to 65, so
// every time here is two to three times an idle machine's), 2 threads, before and after the
// merged and instanced drawing, in one run: draws 264-288 (at most 400) became 49-50 (at most
// 51); frame 35-40 ms became 29-39 ms, and the CPU time of all threads a frame 42-50 ms became
// 35-42 ms. What is left is llvmpipe's filling of the screen, not the submission.
//
// Then, in one run before and after cutting the fill work (the fully fogged sky painted by the
// clear instead of a pass that depth-tests every pixel, the interface camera's depth cleared
// only under its controls, screen text and plain white surfaces without a filtered fetch), the
// six cases alternating, load 7 to 8: 2 threads, mean frame 14.9-21.0 ms became 12.5-17.5 ms,
// p99 18-27 ms became 15-23 ms, the CPU time of all threads a frame 25-35 ms became 21-29 ms,
// draws 49 (at most 51) became 48 (at most 50); all threads (15), load 10 to 18, the mean frame
// stayed within the noise (6-14 ms before, 7-17 ms after) and the CPU time went from 35-42 ms
// to 30-38 ms. The pictures are the same pixel for pixel. Single-threaded under callgrind
// (load-independent) a frame took 317 M instructions before and 280 M after: about 60% of
// them fill the road and scenery, 20% the sky backdrop (the "Sky" quad, textured, 35-40% of
// the screen), 11% the HUD, 5% the transparent meshes, the rest the clear and the present.
//
// Then the frame handed to the rasteriser in slices (a flush every 3,000 triangles and at the
// end of each view, so that llvmpipe's threads shade one slice while the main thread sets up
// the next): one case (hills, chase), 2 threads, three rounds alternating, load 1 to 9. The
// frame over the CPU time of all threads a frame went from 0.61 (no flush before the swap) and
// 0.57 (one at the end of each view only) to 0.50 with slices of 3,000 triangles (0.53 with
// 6,000; 0.49 with 1,500, which costs more CPU); the mean frame 17.6-19.6 ms became
// 15.6-17.3 ms. The slices hold 2-4 MiB of the rasteriser's queued work at the peak (see
// startup_memory_bench.cpp).
//
// Then the scene's content, against main with the frame handed over in slices and the build
// before that, in one run alternating the three, three rounds of the six cases, load 2 to 8,
// 2 threads: hills drawn as domes (the ground hides their lower half), tree trunks as tubes
// without the caps nobody sees, and the sky backdrop's gradient in the colours of a four-row
// strip instead of a texture read a pixel. Hills: triangles 21-25k became 17-19k, the mean
// frame 14.2-19.5 ms (mean 16.8; the build before slicing 17.1-23.6, mean 20.4) became
// 13.2-17.8 ms (mean 15.9), p99 17-23 ms became 15-22 ms, the CPU time of all threads 27-38 ms
// became 25-34 ms; city: unchanged within the noise (mean 15.4 ms both, 10-13k triangles).
// Frame over CPU time stayed 0.50-0.55 (0.58-0.61 before slicing). The pictures differ from
// main's by at most one colour level, in 0.5-5% of the pixels (the sky). Single-threaded under
// callgrind (LP_NUM_THREADS=0, 20 frames after the warm-up, llvmpipe's shader compiles left
// out), the hills chase frame took 151 M instructions before and 137 M after (domes and tubes
// 10 M, the sky 3 M), the city chase 137 M before and 138 M after. Where the sky shows, the
// strip saves the texture read (5 M), but every edge of it costs the rasteriser nearly as much
// (tiles an edge crosses are filled block by block): with 32 rows it cost more than the
// texture; 8 rows came out even.
//
// Then the sky backdrop cut off 40 below the horizon (it reached 300 below: a third of the
// screen shaded only to fail the depth test) and a mesh's alpha passed flat, in one run against
// the commit before: the fill (frags_px / drawn_px, the six cases; the same in every run)
// 2.39-2.74 / 1.39-1.51 became 2.15-2.49 / the same. The mean frame on 2 threads, five rounds
// alternating (load 1.3-4.6, on a day when the same build's frame ranged from 10 to 20 ms by
// the minute), 15.7, 14.9 and 13.5 ms became 14.9, 14.3 and 12.6 (4-7% shorter); the CPU time
// of all threads a frame 30.2 and 28.6 ms became 28.6 and 27.5. The sky's colours moved by at
// most 2 levels (5 in the high chase); the rest is the same pixel for pixel.
// Where that frame goes (perf, hills chase, 2 threads): llvmpipe's two threads do four fifths
// of the work; of theirs, two thirds are the shaders' code, an eighth the clears of colour and
// depth that begin the frame (each writes the whole screen), the rest edges and tiles. The fill
// by part (hills chase, made / drawn): the road 0.52 / 0.48, the backdrop 0.44 / 0.31, the
// hills 0.24 / 0.03 (nearer hills hide them), the grass 0.15 / 0.12, the screen's controls and
// texts 0.31 / 0.27, the interface camera 0.17 / 0.08 (the depth under its controls is cleared
// by drawing), the trees 0.1; in the city the buildings 0.57 / 0.35 and the backdrop 0.44 /
// 0.06. Left out: skipping the depth clear by drawing alternate frames into alternate halves of
// the depth range (6% of the rasterisers' time) would have llvmpipe compile every shader state
// twice, as the depth test is built into its code; the colour clear cannot be left out while
// gaps between distant hills or buildings may show nothing at all.
//
// Then the ride's feel (the chase views higher and further back, keeping their width across
// window shapes and widening with speed; wind streaks past the view at speed; the speedometer's
// ticks), against main in one run alternating, 2 threads on three pinned cores, on a machine
// at load 12-34 where one build's frame ranged from 5.7 to 14 ms between runs: the fill
// (frags_px, the same in every run) 2.15-2.49 became 2.10-2.49 (hills chase 2.25 -> 2.12, the
// higher view shows less of the backdrop); draws 47 a frame became 60 (ten streaks within the
// view at speed, six ticks); triangles the same. The frame's median over the six cases and two
// rounds was 8.8 ms both (ratio 1.00); the hills chase alone, three more rounds, medians 7.1
// and 6.6 ms. At that load the figures cannot tell a tenth apart; the work counters say the
// fill went down a little and the draws up by a quarter.
//
// With TILTRIDE_BENCH_SHOTS=DIR each case also saves its first timed frame as
// DIR/ride-ENV-MODE.png: the steps are fixed, so two builds give comparable pictures
// (`compare -metric AE a.png b.png null:` counts the pixels that differ).
void BM_WindowRideFrame(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run (see the top of window_bench.cpp)");
        return;
    }
    const auto env = static_cast<int>(state.range(0));
    const auto mode = static_cast<int>(state.range(1));
    WindowRun run;
    if (!startFastRide(run, env, 1280, 720)) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    if (auto* camera = run.world->findObjectOfType<BIKECamera>())
        for (int i = 0; i < mode; ++i) camera->ChangeCamera();
    for (int i = 0; i < 30; ++i) run.frame();
    if (const char* dir = std::getenv("TILTRIDE_BENCH_SHOTS"); dir && *dir) {
        run.world->step(kFrame);
        std::string error;
        const std::string file =
            std::string(dir) + "/ride-" + std::to_string(env) + "-" + std::to_string(mode) + ".png";
        if (!run.renderer->saveScreenshot(file, error)) state.SkipWithError(error.c_str());
        run.window->present();
    }
    // Before the timed frames, so that the counted frames are the same ones in every run.
    const FillCount fill = countFill(run, 30);
    using Clock = std::chrono::steady_clock;
    const double cpuStart = processCpuMs();
    std::vector<double> ms;
    double draws = 0, drawsMax = 0, triangles = 0, trianglesMax = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        run.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        const auto& stats = run.renderer->stats();
        draws += stats.drawCalls;
        drawsMax = std::max(drawsMax, static_cast<double>(stats.drawCalls));
        triangles += static_cast<double>(stats.triangles);
        trianglesMax = std::max(trianglesMax, static_cast<double>(stats.triangles));
    }
    if (ms.empty()) return;
    const double n = static_cast<double>(ms.size());
    frameCounters(state, ms, processCpuMs() - cpuStart);
    state.counters["draws"] = draws / n;
    state.counters["draws_max"] = drawsMax;
    state.counters["tris"] = triangles / n;
    state.counters["tris_max"] = trianglesMax;
    if (fill.frames > 0) {
        state.counters["frags_px"] = fill.rasterised;
        state.counters["drawn_px"] = fill.drawn;
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["lp_threads"] = threads ? std::atof(threads) : 0.0;
    state.SetLabel(run.window->glRenderer());
}
BENCHMARK(BM_WindowRideFrame)
    ->ArgNames({"env", "camera"})
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// The ride's frame at a render scale (the world's views drawn at that share of the window and
// scaled up, the interface at full resolution), at 1280x720 and 1920x1080: the hills in the
// chase view, set up as in BM_WindowRideFrame (20 s at full throttle first), then each frame a
// step and its drawing, timed one by one. Run it under a screen as large as the largest window
// (xvfb-run -s "-screen 0 1920x1080x24") on 2 and on 4 rendering threads (LP_NUM_THREADS),
// alternating the thread counts in rounds of separate runs, as one run's driver keeps the
// count it started with. Counters as BM_WindowRideFrame's, and fps (frames a second at the
// mean). Aims: at 1280x720 on 4 threads at least 150 frames a second at scale 1; at scale 0.5
// a frame at most 0.65 of one at scale 1; at 1920x1080 on 2 threads at most 10 ms at scale 1
// and 6 ms at 0.5; at 1280x720 on 2 threads at scale 1 no more than BM_WindowRideFrame's.
//
// Figures on the development container (15 cores shared with other builds), pinned to six
// cores, three rounds alternating main (scale 1 only) and this build, 2 then 4 threads, load
// 6 to 17; medians of the mean frame (and the CPU time of all threads a frame):
//   720p, 2 threads:  main 6.37 ms (12.3); scale 1 6.84 (12.4), 0.75 7.71 (14.3), 0.5 5.71 (10.4)
//   720p, 4 threads:  main 5.21 ms (192 fps); scale 1 5.37 (186-229 fps), 0.75 5.46, 0.5 6.26
//   1080p, 2 threads: main 12.71 ms (22.8); scale 1 11.39 (21.8), 0.75 14.63 (27.9), 0.5 12.20
//   (22.0) 1080p, 4 threads: main 9.43 ms; scale 1 12.05, 0.75 10.22, 0.5 8.96 (the 4-thread walls
//   swung twofold between rounds; their CPU times did not)
// Scale 1 costs what main's frame does (the CPU times agree within 1-4%). Below 1 llvmpipe
// gains little or loses: the scale-up reads a texture at every pixel of the window, which costs
// llvmpipe about two thirds of drawing the ride's flat-shaded world at full resolution. With
// the world not drawn at all, 0.5 at 1080p still cost 17 ms of CPU a frame against 4.3 at 1;
// the world itself drawn at 0.5 costs 6 ms against 18. Tried and measured at 1080p, 2 threads
// (CPU a frame at 0.5): the linear blit 22-24 ms, a nearest blit 20.8, a textured quad through
// the screen program 25, a texelFetch pass 18.7 (nearest) and 23.7 (four texels by hand). The
// plain linear blit is kept: on a GPU it is nearly free, and there the fill the scale saves is
// most of a frame.
void BM_WindowRideScale(benchmark::State& state) {
    if (!haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run (see the top of window_bench.cpp)");
        return;
    }
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    const int height = static_cast<int>(state.range(1));
    const int width = height * 16 / 9;
    WindowRun run;
    if (!startFastRide(run, 0, width, height)) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    if (run.window->drawableSize() != glm::ivec2(width, height)) {
        state.SkipWithError(
            "the screen is smaller than the window: xvfb-run -s \"-screen 0 "
            "1920x1080x24\"");
        return;
    }
    run.renderer->setRenderScale(scale);
    for (int i = 0; i < 30; ++i) run.frame();
    if (const char* dir = std::getenv("TILTRIDE_BENCH_SHOTS"); dir && *dir) {
        run.world->step(kFrame);
        std::string error;
        const std::string file = std::string(dir) + "/scale-" + std::to_string(state.range(0)) +
                                 "-" + std::to_string(height) + ".png";
        if (!run.renderer->saveScreenshot(file, error)) state.SkipWithError(error.c_str());
        run.window->present();
    }
    using Clock = std::chrono::steady_clock;
    const double cpuStart = processCpuMs();
    std::vector<double> ms;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        run.frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    if (ms.empty()) return;
    frameCounters(state, std::move(ms), processCpuMs() - cpuStart);
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["lp_threads"] = threads ? std::atof(threads) : 0.0;
    state.SetLabel(run.window->glRenderer());
}
BENCHMARK(BM_WindowRideScale)
    ->ArgNames({"scale", "height"})
    ->ArgsProduct({{100, 75, 50}, {720, 1080}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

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
