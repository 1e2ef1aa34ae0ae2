// Start-up and memory of the window build, each in a fresh process (a figure of this process
// would carry whatever earlier benchmarks left in it). Run under a display; without a GPU:
//
//   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24"
//       build/bench/tiltride_bench --benchmark_filter='StartToFirst|RidePeak'
//
// The second argument is LP_NUM_THREADS for Mesa's llvmpipe: 0 leaves it unset (a thread a
// core), 2 is a low-end laptop.
//
//  - BM_StartToFirstFrame/menu: `tiltride --frames 1` from the start of the process to its
//    first presented frame (the start-up loader, which shows the menu's title over the menu's
//    backdrop; /showcase starts with the Showcase scene), as the program logs it (the kernel's
//    process start, to a hundredth of a second; the mean of the iterations). Aim: 120 ms.
//    Figures, before and after in one run, each process started in turn (Debian 12, 15 cores,
//    Xvfb and llvmpipe, Release, load average 7 to 9): menu 216 ms before (178 to 251 from the
//    10th to the 90th percentile), 172 ms after (154 to 197); with LP_NUM_THREADS=2 185 ms
//    (168 to 234) before, 168 ms (141 to 198) after; showcase 256 ms (215 to 299) before,
//    224 ms (200 to 285) after. The change: libcurl loads with the first request (its thirty
//    libraries made the start 10 to 15 ms longer and every later symbol lookup slower), the
//    sound clips are synthesised before SDL2_mixer is loaded on their thread (the loading then
//    no longer holds the dynamic loader's lock while the window's own libraries and the GL
//    driver load), and the gamepads and sensors open after the first frame. What is left, as
//    the log's "the start's steps" line tells it (load 7 to 13): 15 to 25 ms to main (the
//    dynamic loader), 4 ms the progress store, then the window: SDL's video start 30 to 40 ms
//    (a third to a half of it Xlib reading the locale's Compose table for its input method; where
//    no session bus runs, libdbus forking dbus-launch), 60 to 75 ms SDL_CreateWindow's GLX set-up
//    (the Mesa driver and LLVM loading, then its screen set-up), 5 to 7 ms the context; the
//    renderer 10 to 15 ms (nearly all the GLSL compiler's own start on the first program compiled,
//    the 3D programs after it 1.2 to 1.8 ms); the first frame 12 to 15 ms (the screen programs'
//    code made at their first draw, the title's glyphs) and its presentation 10 ms.
//    Then, in one run alternating (load 2 to 4; the after timed from the bench's own spawn on
//    the monotonic clock, the before by the kernel's start time, which reads 0 to 10 ms long, 5
//    on average: the after's kernel_clock_ms counter is that reading): Xlib's Compose table
//    skipped for SDL's start (the game takes no typed text), the world's programs built after
//    the first frame, and the mixer loaded after it with the sound device opened between the
//    frames that follow: menu 133-138 ms before, 125-134 ms after (kernel clock 130-139);
//    with LP_NUM_THREADS=2 139-141 before, 124-129 after. The start's steps (the log's line,
//    the median of 12 runs each, load 5 to 10): SDL's video and the window 108-113 ms became
//    76-90, the renderer 13-16 became 9-12; the mixer's loading had cost 17 ms of the window's
//    start, the Compose table 11-16. Measured and left out: the GL driver loaded on another
//    thread from the start (SDL's video start then waits on the dynamic loader's lock for as
//    long as it gains), and a clear flushed before the first frame to fault the buffers in (the
//    renderer's start then takes as much longer).
//  - BM_WindowRidePeakMemory: the peak resident memory (VmHWM) of a process that opens the
//    window, starts a ride and draws every frame at full throttle (the bike's collider a
//    trigger, so the run never ends) for 20 s of game time, vsync off. Aim for a 3-minute
//    ride: 100 MiB. The 3-minute ride itself is registered too, run on demand only
//    (TILTRIDE_BENCH_LONG=1): 10,800 frames with software rendering take minutes.
//
// TILTRIDE_BENCH_PROGRAM names another tiltride program to start (an older build, for a before
// and after in one run); by default it is the one next to the bench folder. The ride's peak runs
// in a child of this bench program itself: for a before and after, run the older bench program.
//
// Figures (VmHWM, MiB; Mesa 22.3 llvmpipe on 15 cores under Xvfb; before -> after the heap
// work of text textures a byte a pixel, clips in 16 bits, the shader compiler released once the
// programs are built, large blocks mmapped and freed pages trimmed a few frames into a scene):
//   20 s, lp_threads 0: 140.1-140.3 -> 127.0-127.4; lp_threads 2: 139.7-139.8 -> 126.5-126.7
//   (load 15-33, the two programs run alternately)
//   3 minutes, lp_threads 0: 141.2 (load 10-14) -> 127.4 (load 23-24)
// Merged scenery in packed vertices (32 bytes, not 64: normals, colours and emission in 10 bits
// a component) and 16-bit indices, before -> after, the two programs run alternately or side by
// side (the before a build of the commit the change starts from); the three merged roads'
// 84,000 vertices take 2.7 MB rather than 5.4, their indices half as much as before:
//   20 s, lp_threads 2: 129.1-129.5 -> 125.8-127.1 (load 7-12)
//   3 minutes, lp_threads 0: 132.1 -> 129.0 (load 21-22, side by side)
//   The ride's frame (BM_WindowRideFrame, lp_threads 2, the mean of its 6 cases, load 2-15):
//   12.5-13.4 ms before, 13.2-13.6 after. Left out, measured: glibc's arenas capped at one take
//   0.4-1.4 MiB off with a thread a core (nothing with 2) but the frame 0.3-1.3 ms longer; the
//   warm-up draws of every program's states cost ~2 MiB in all (most share compiled states).
//   The frame's slices (glFlush every 3,000 triangles) hold 2-4 MiB of the rasteriser's queued
//   work: 126.3 with slices of 3,000, 124.8 of 8,000, 124.1 of 15,000, 122.2 unsliced.
//   Together (the build before the slices against the one with slices, packed vertices, the
//   lighter scene and the later start, alternating, load 2 to 6): 20 s, lp_threads 0:
//   124.0-124.1 -> 123.8-124.2; lp_threads 2: 124.0 -> 124.0-125.0. The slices are kept for
//   the frame's sake (a sixth off it on 2 threads).
// VmHWM comes from the kernel's per-CPU counters and wanders by 1-2 MiB; smaps_rollup's Rss
// (exact) of the same ride reads 125-126 where VmHWM says 127-129.
// Where it goes (smaps Rss at the peak, MiB; menu = `tiltride --frames 900`, ride = this child):
//                                                 menu before  ride before  menu after  ride after
//   LLVM code (libLLVM's text, file pages)              45.7        45.5        45.7        45.7
//   LLVM relocated data (private)                        8.2         8.2         8.2         8.2
//   LLVM's libraries (z3, xml2, icu, ...)                2.3         2.3         2.3         2.3
//   Mesa, GL and X libraries                            13.4        13.3        13.4        13.4
//   heap (brk)                                          17.4        34.3        11.6        18.9
//   anonymous mappings (malloc's mmaps, stacks)          8.2         7.6         6.2        10.5
//   X shared memory (the window's image)                 3.5         3.5         3.5         3.5
//   other libraries (SDL, mixer, ttf, curl, ...)        16.7        18.1        16.6        18.3
//   C/C++ runtime                                        4.3         4.2         4.3         4.2
//   the program                                          3.1         2.5         3.0         2.3
//   total                                              122.9       139.5       115.0       127.3
// Of the heap and mappings at the ride's peak (heaptrack, 34 MiB after, 43.5 before) the driver
// holds nearly all: the context and window buffers 7.8, the 7 programs' compiled forms 6.5,
// the merged scenery's vertex buffers 6.3, state variants compiled at draw time ~7, the text
// textures 1.2; the game's own objects, physics and sounds under 2.5. LLVM's code is touched
// only while shaders compile: dropped from the mapping after the start, the ride goes on at
// 92 MiB without faulting it back.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_setup.h"
#include "app/heap_settler.h"
#include "engine/audio.h"
#include "engine/box_collider.h"
#include "engine/camera_system.h"
#include "engine/prefs.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_input_source.h"
#include "engine/sdl/sdl_window.h"
#include "engine/start_clock.h"
#include "engine/world.h"
#include "ride/game_play_controller.h"
#include "ride/player_bike_control.h"

extern char** environ;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr const char* kChildEnv = "TILTRIDE_RIDE_CHILD";  // frames to ride, in the child
constexpr const char* kChildOut = "TILTRIDE_RIDE_CHILD_OUT";

bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

std::string here() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// Starts a program with these arguments and LP_NUM_THREADS (0: unset), output to /dev/null;
// its exit status, or -1. `spawnedAt`, if given, is CLOCK_MONOTONIC just before the spawn.
int spawnAndWait(const std::vector<std::string>& args, int lpThreads,
                 const std::vector<std::string>& extraEnv = {}, double* spawnedAt = nullptr) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("LP_NUM_THREADS=", 0) != 0) env.emplace_back(*e);
    if (lpThreads > 0) env.push_back("LP_NUM_THREADS=" + std::to_string(lpThreads));
    if (!std::getenv("SDL_AUDIODRIVER")) env.emplace_back("SDL_AUDIODRIVER=dummy");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> argv, envp;
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = 0;
    if (spawnedAt) *spawnedAt = engine::StartClock::monotonicSeconds();
    const bool started =
        posix_spawn(&pid, a[0].c_str(), &quiet, nullptr, argv.data(), envp.data()) == 0;
    if (started) waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&quiet);
    if (!started || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void BM_StartToFirstFrame(benchmark::State& state, const char* scene) {
    if (!haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run (see the top of this file)");
        return;
    }
    const char* other = std::getenv("TILTRIDE_BENCH_PROGRAM");
    const std::string program =
        other && *other
            ? std::string(other)
            : (std::filesystem::path(here()).parent_path().parent_path() / "tiltride").string();
    if (!std::filesystem::exists(program)) {
        state.SkipWithError("the tiltride program is not next to the bench folder");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() /
                     ("tiltride-start-bench-" + std::to_string(getpid()));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::string log = (dir / "log.txt").string();
    double total = 0, kernelTotal = 0;
    for (auto _ : state) {
        std::filesystem::remove(log, ec);
        std::vector<std::string> args{program,      "--frames",   "1",     "--size", "1280x720",
                                      "--data-dir", dir.string(), "--log", log};
        if (*scene) args.insert(args.end(), {"--scene", scene});
        double spawnedAt = 0;
        const int code = spawnAndWait(args, static_cast<int>(state.range(0)), {}, &spawnedAt);
        std::ifstream in(log);
        std::string line;
        double ms = -1, exactMs = -1;
        constexpr std::string_view kExact = "first frame presented at ";
        while (std::getline(in, line))
            if (auto at = line.find(kExact); at != std::string::npos)
                exactMs = (std::atof(line.c_str() + at + kExact.size()) - spawnedAt) * 1000.0;
            else if (at = line.find("first frame presented "); at != std::string::npos)
                ms = std::atof(line.c_str() + at + 22);
        // The exact figure where the program logs one; older builds give only the kernel's,
        // which runs 0 to 10 ms (5 on average) long.
        kernelTotal += ms;
        if (exactMs > 0) ms = exactMs;
        if (code != 0 || ms < 0) {
            state.SkipWithError("tiltride did not report its first frame");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    const auto n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["first_frame_ms"] = total / n;
    state.counters["kernel_clock_ms"] = kernelTotal / n;  // what the program itself logs
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK_CAPTURE(BM_StartToFirstFrame, menu, "")
    ->ArgName("lp_threads")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);
// The Showcase scene (sky, road, buildings, texts) as the first scene: a start that needs the
// world's shaders and pictures for its first frame.
BENCHMARK_CAPTURE(BM_StartToFirstFrame, showcase, "Showcase")
    ->ArgName("lp_threads")
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(8);

long long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long long kib = 0;
        if (key == "VmHWM:" && status >> kib) return kib;
        std::getline(status, key);
    }
    return -1;
}

// The ride itself, in the child process: the window as the window runner opens it, the ride
// at full throttle, every frame drawn; VmHWM goes to the file the parent named.
int rideInThisProcess(long long frames, const std::string& out) {
    app::HeapSettler::tuneForWindow();
    app::HeapSettler heap;
    auto world = std::make_unique<engine::World>();
    app::setUpGame(*world);
    world->random().setSeed(11);
    engine::WindowConfig config;
    config.width = 1280;
    config.height = 720;
    config.vsync = false;
    auto opened = engine::SdlWindow::open(config);
    if (!opened.window) return 2;
    std::string error;
    auto renderer = engine::GlRenderer::create(*opened.window, error);
    if (!renderer) return 2;
    if (auto sound = engine::SdlAudioDevice::open(); sound.device)
        world->audio().setDevice(std::move(sound.device));
    auto input = std::make_unique<engine::SdlInputSource>(*opened.window);
    world->setRenderer(renderer.get());
    world->setInputSource(input.get());
    world->cameras().setScreenSize(glm::vec2(opened.window->drawableSize()));
    world->prefs().setInt("FirstTimeTruck", 1);  // no first-time help panel holding the ride
    if (!world->loadSceneNow("GamePlay")) return 2;
    world->step(kFrame);
    opened.window->present();
    auto* controller = world->findObjectOfType<GamePlayController>();
    auto* bike = world->findObjectOfType<playerBIKEControl>();
    if (!controller || !bike) return 2;
    bike->gameObject().getComponent<engine::BoxCollider>()->isTrigger = true;
    controller->RaceClick(true);
    for (long long i = 0; i < frames; ++i) {
        world->step(kFrame);
        opened.window->present();
        heap.afterFrame(world->sceneName());
    }
    std::ofstream(out) << peakKiB() << "\n";
    world->setRenderer(nullptr);
    world->setInputSource(nullptr);
    input.reset();
    renderer.reset();
    opened.window.reset();
    world.reset();
    return 0;
}

void ridePeak(benchmark::State& state, const char* name, long long frames) {
    if (const char* child = std::getenv(kChildEnv); child && *child) {
        const char* out = std::getenv(kChildOut);
        std::_Exit(rideInThisProcess(std::atoll(child), out ? out : "/dev/null"));
    }
    if (!haveDisplay()) {
        state.SkipWithError("no display: run under xvfb-run (see the top of this file)");
        return;
    }
    const std::string out = (std::filesystem::temp_directory_path() /
                             ("tiltride-ride-peak-" + std::to_string(getpid()) + ".txt"))
                                .string();
    double total = 0;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::remove(out, ec);
        const std::string filter = std::string("--benchmark_filter=^") + name +
                                   "/lp_threads:" + std::to_string(state.range(0)) + "/";
        const int code = spawnAndWait({here(), filter}, static_cast<int>(state.range(0)),
                                      {std::string(kChildEnv) + "=" + std::to_string(frames),
                                       std::string(kChildOut) + "=" + out});
        long long kib = -1;
        std::ifstream(out) >> kib;
        if (code != 0 || kib <= 0) {
            state.SkipWithError("the ride's process did not report its peak");
            break;
        }
        total += static_cast<double>(kib) / 1024.0;
        std::filesystem::remove(out, ec);
    }
    state.counters["peak_MiB"] =
        total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_WindowRidePeakMemory(benchmark::State& state) {
    ridePeak(state, "BM_WindowRidePeakMemory", 20 * 60);
}
BENCHMARK(BM_WindowRidePeakMemory)
    ->ArgName("lp_threads")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

void BM_WindowRidePeakMemory3Minutes(benchmark::State& state) {
    if (!std::getenv(kChildEnv) && !std::getenv("TILTRIDE_BENCH_LONG")) {
        state.SkipWithError("on demand only: TILTRIDE_BENCH_LONG=1");
        return;
    }
    ridePeak(state, "BM_WindowRidePeakMemory3Minutes", 180 * 60);
}
BENCHMARK(BM_WindowRidePeakMemory3Minutes)
    ->ArgName("lp_threads")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace
