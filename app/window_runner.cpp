#include "app/window_runner.h"

#include "app/frame_pacing.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <future>
#include <iostream>
#include <thread>

#include "ads/ad_network_simulation.h"
#include "app/game_setup.h"
#include "app/heap_settler.h"
#include "app/recording_archive.h"
#include "app/render_scale_governor.h"
#include "app/run_recorder.h"
#include "app/run_replayer.h"
#include "app/store_setup.h"
#include "engine/audio.h"
#include "engine/camera_system.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/procedural_textures.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_input_source.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sdl/sound_synth.h"
#include "run_ui/music_player.h"
#include "engine/start_clock.h"
#include "engine/world.h"
#include "run_ui/ui_control.h"
#include "common/game_settings.h"
#include "scenes/scene_catalog.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a debugger stop, a dragged window) counts as this long, so that the
// game does not leap: it catches up at most this much, and slows down beyond.
constexpr double kLongestFrame = 0.1;
// The window's fixed step, as a headless run at --fps 60 takes it.
constexpr double kStepsPerSecond = 60;

// The replay's speeds; 1x is the third.
constexpr double kReplaySpeeds[] = {0.25, 0.5, 1, 2, 4, 8};
constexpr int kNormalSpeed = 2;

// A window replay's own keys, read from the window's events in place of the game's input:
// Space or P pauses and resumes, - and + (or Left and Right) change the speed, 1 goes back to
// 1x, Escape or closing the window ends it.
struct ReplayControls {
    bool paused = false;
    int speed = kNormalSpeed;
    bool quit = false;

    void poll(engine::SdlWindow& window) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) quit = true;
            if (e.type != SDL_KEYDOWN || e.key.repeat) continue;
            switch (e.key.keysym.sym) {
                case SDLK_SPACE:
                case SDLK_p:
                    paused = !paused;
                    break;
                case SDLK_MINUS:
                case SDLK_KP_MINUS:
                case SDLK_LEFT:
                case SDLK_DOWN:
                    speed = std::max(speed - 1, 0);
                    break;
                case SDLK_PLUS:
                case SDLK_EQUALS:
                case SDLK_KP_PLUS:
                case SDLK_RIGHT:
                case SDLK_UP:
                    speed = std::min(speed + 1, static_cast<int>(std::size(kReplaySpeeds)) - 1);
                    break;
                case SDLK_1:
                    speed = kNormalSpeed;
                    break;
                case SDLK_ESCAPE:
                    quit = true;
                    break;
                case SDLK_F11:
                    window.toggleFullscreen();
                    break;
                default:
                    break;
            }
        }
    }
    std::string banner(const engine::World& world, const RunReplayer& replayer) const {
        char line[200];
        const double step = 1.0 / replayer.recording().fps;
        const char* state = replayer.ended(world) ? " ENDED" : paused ? " PAUSED" : "";
        std::snprintf(line, sizeof line,
                      "REPLAY%s  %gx   %.1f / %.1f s   Space/P pause   -/+ speed   Esc close",
                      state, kReplaySpeeds[speed],
                      static_cast<double>(world.time().frameCount) * step,
                      static_cast<double>(replayer.recording().endFrame) * step);
        return line;
    }
};

// The player's graphics settings as the window has them: vsync (unless --no-vsync), fullscreen
// (F11 toggles the window itself, and the setting follows it), a window size the settings
// screen asked for, and the render scale when it is not automatic.
struct GraphicsApplied {
    int vsync = -1, fullscreen = -1, windowFullscreen = -1;
};
void applyGraphicsSettings(engine::World& world, engine::SdlWindow& window,
                           engine::GlRenderer& renderer, engine::SdlInputSource& input,
                           bool& vsyncNow, GraphicsApplied& applied, const WindowOptions& o,
                           bool replaying) {
    engine::PlayerPrefs& prefs = world.prefs();
    const int vsync = o.vsync && settings::on(prefs, settings::kVsync) ? 1 : 0;
    if (vsync != applied.vsync) {
        applied.vsync = vsync;
        window.setVsync(vsync == 1);
        vsyncNow = window.vsync();
    }
    // --fullscreen and a replay open the window as they say; later changes of the setting
    // reach the window, and the window's own toggle (F11) is kept as the setting.
    const int wanted = settings::on(prefs, settings::kFullscreen) ? 1 : 0;
    if (applied.fullscreen < 0) {
        applied.fullscreen = wanted;
        if (!o.fullscreen && !replaying && wanted != (window.fullscreen() ? 1 : 0))
            window.setFullscreen(wanted == 1);
        applied.windowFullscreen = window.fullscreen() ? 1 : 0;
    } else if (wanted != applied.fullscreen) {
        applied.fullscreen = wanted;
        window.setFullscreen(wanted == 1);
        applied.windowFullscreen = window.fullscreen() ? 1 : 0;
    } else if (const int now = window.fullscreen() ? 1 : 0; now != applied.windowFullscreen) {
        applied.windowFullscreen = now;
        if (!replaying) {
            settings::set(prefs, settings::kFullscreen, now);
            applied.fullscreen = now;
        }
    }
    if (const auto size = world.platform().takeWindowSizeRequest()) {
        if (window.fullscreen()) window.setFullscreen(false);
        window.setSize({std::clamp(size->first, kMinWindowWidth, kMaxWindowSide),
                        std::clamp(size->second, kMinWindowHeight, kMaxWindowSide)});
    }
    input.setDeviceTilt(settings::on(prefs, settings::kTiltSteering));
    input.setSteerSensitivity(settings::get(prefs, settings::kSteerSensitivity));
    if (!settings::on(prefs, settings::kAutoRenderScale))
        renderer.setRenderScale(settings::get(prefs, settings::kRenderScale));
}

int runIn(engine::World& world, const WindowOptions& o, const std::string& scene,
          RunReplayer* replayer) {
    if (!replayer && !openStore(world)) return 2;
    // The pictures and the sounds are made on another core while the window and its driver
    // load, which is most of the wait for the first frame. The first frame waits for neither
    // the pictures nor anything else the first scene does not draw: the renderer makes the
    // rest between the frames that follow (prepare), the pictures once they are there.
    auto pictures = std::async(std::launch::async, engine::makeAllProceduralTextures);
    // The sound device opens after the first frame (see openSound below).
    auto sounds = std::async(std::launch::async, [] {
        return engine::synthesizeAllClips(engine::SdlAudioDevice::kSampleRate);
    });
    const double startedAt = engine::StartClock::msSinceProcessStart();
    // A replay shows the run at the screen size it was recorded at.
    const WindowSize size = o.size ? *o.size
                            : replayer
                                ? WindowSize{static_cast<int>(replayer->recording().screen.x),
                                             static_cast<int>(replayer->recording().screen.y)}
                                : rememberedWindowSize().value_or(WindowSize{});
    engine::WindowConfig config;
    config.width = size.width;
    config.height = size.height;
    config.minWidth = kMinWindowWidth;
    config.minHeight = kMinWindowHeight;
    config.fullscreen = o.fullscreen;
    config.vsync = o.vsync;
    engine::SdlWindow::OpenResult opened = engine::SdlWindow::open(config);
    if (!opened.window) {
        if (opened.failure == engine::SdlWindow::Failure::NoDisplay)
            std::cerr << "tiltride: no display to open a window on (" << opened.message
                      << "); run `tiltride --headless` to play without one\n";
        else
            std::cerr << "tiltride: cannot open an OpenGL 3.3 window (" << opened.message
                      << "); run `tiltride --headless` to play without one\n";
        return 2;
    }
    engine::SdlWindow& window = *opened.window;
    const double windowAt = engine::StartClock::msSinceProcessStart();
    std::string error;
    std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::create(window, error);
    if (!renderer) {
        std::cerr << "tiltride: the OpenGL driver refused the renderer (" << error
                  << "); run `tiltride --headless` to play without one\n";
        return 2;
    }
    const double rendererAt = engine::StartClock::msSinceProcessStart();
    renderer->setOverlayVisible(o.overlay);
    engine::Log::notice("Window: ", window.drawableSize().x, "x", window.drawableSize().y,
                        ", OpenGL ", window.glVersion(), " on ", window.glRenderer());

    // [Sound] The mixer's libraries (some sixty) load on another core once the first frame is
    // up: the loading holds the dynamic loader's lock, which the window's start (SDL's video,
    // the GL driver, every GL function's first look-up) needs at every step, so before the
    // first frame it cost the wait a sixth. The device opens between the frames that follow,
    // a few milliseconds later; the sounds of the first frames play on it from there (the world
    // carries a looping sound over, and a clip made before plays by its name).
    std::future<void> mixerLoaded;
    bool soundOpen = false;
    auto openSound = [&](bool wait) {
        if (soundOpen) return;
        if (!mixerLoaded.valid())
            mixerLoaded = std::async(std::launch::async, engine::SdlAudioDevice::preload);
        if (!wait && mixerLoaded.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        mixerLoaded.get();
        soundOpen = true;
        engine::SdlAudioDevice::OpenResult sound = engine::SdlAudioDevice::open(sounds.get());
        if (sound.device) {
            world.audio().setDevice(std::move(sound.device));
            // The music plays where there is a sound card; headless runs have none, and their
            // objects (the dump's) stay as they were.
            MusicPlayer::install(world);
        } else
            engine::Log::notice("Audio: no sound device (", sound.message,
                                "); the game runs silent");
    };

    // The gamepads and sensors are opened after the first frame (see below).
    engine::SdlInputSource input(window, /*openDevicesNow=*/false);
    // Every run is recorded: kept in the data folder's recordings (as many as its setting keeps)
    // and in --record's file.
    const bool recording = !replayer && (!o.recordFile.empty() || RecordingArchive::keep() > 0);
    RunRecorder recorder(&input);
    // A shown ad already holds the run and waits for the player to close it; pausing under it
    // would be undone when it closes and gives back the time scale it found.
    engine::Subscription pauseOnFocusLoss = input.focusLost.subscribe([&] {
        if (!AdNetworkSimulation::showing()) UIControl::onFocusLost();
        if (recording) recorder.noteFocusLost(world);
    });
    world.platform().setOpener(&engine::SdlWindow::openURL);
    world.cameras().setScreenSize(glm::vec2(window.drawableSize()));
    engine::FrameRenderer* drawing = renderer.get();
    if (replayer) {
        world.setInputSource(replayer);
        // The sim's screen is the recorded one, whatever the window's.
        world.cameras().setScreenSize(replayer->recording().screen);
    } else if (recording) {
        recorder.begin(world, o.seed, kStepsPerSecond, scene, o.adFill);
        world.setInputSource(&recorder);
        drawing = recorder.drawingThrough(renderer.get());
    } else {
        world.setInputSource(&input);
    }
    world.setRenderer(drawing);
    world.loadSceneNow(scene);
    const double sceneAt = engine::StartClock::msSinceProcessStart();

    // The frame cap: --fps-cap, else the player's setting (none: as fast as the display shows).
    auto frameBudget = [&]() -> Clock::duration {
        const double cap =
            o.fpsCap > 0 ? o.fpsCap : settings::get(world.prefs(), settings::kFrameCap);
        return cap > 0 ? std::chrono::duration_cast<Clock::duration>(
                             std::chrono::duration<double>(1.0 / cap))
                       : Clock::duration::zero();
    };
    int code = 0;
    // The size is kept once it has held for a moment: a window being dragged larger changes
    // size on every frame, and a run that is killed still leaves its size.
    WindowSize kept = size;
    if (o.rememberSize && o.size && !replayer) rememberWindowSize(size);
    Clock::time_point resizedAt = Clock::now();
    bool resized = false;
    WindowSize seen = size;
    auto keepSize = [&](bool now) {
        if (!o.rememberSize || window.fullscreen() || replayer) return;
        const glm::ivec2 current = window.size();
        const WindowSize s{current.x, current.y};
        if (s.width < kMinWindowWidth || s.height < kMinWindowHeight) return;
        if (!(s == seen)) {
            seen = s;
            resizedAt = Clock::now();
            resized = true;
        }
        if (s == kept || !resized) return;
        if (now || Clock::now() - resizedAt > std::chrono::milliseconds(500)) {
            if (rememberWindowSize(s)) kept = s;
            resized = false;
        }
    };
    // Between frames: the pictures once the other core has them, then a few milliseconds of
    // whatever the renderer has not made yet.
    bool preparing = true;
    auto prepareAhead = [&] {
        if (pictures.valid() &&
            pictures.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            renderer->offerPictures(pictures.get());
        if (!preparing) return;
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(4);
        while ((preparing = renderer->prepare()) && Clock::now() < until) {
        }
    };

    // The fixed step: the time the display has shown is paid out in whole steps, each one the
    // same as a headless run's. The frames are drawn as often as the frame cap and the display
    // allow, each showing the world between the last two steps by the share of a step that the
    // time shown has reached beyond the last (World::renderBetweenSteps): drawing more often
    // than the step shows smoother motion and changes nothing the steps do. A frame counts (for
    // --frames, afterFrame and the start's first frame) when it shows at least one new step;
    // the last one of a --frames run shows its last step as it stands.
    const double step = replayer ? 1.0 / replayer->recording().fps : 1.0 / kStepsPerSecond;
    const float dt = static_cast<float>(step);
    world.keepPreviousPoses(true);
    // The steps draw nothing; a recording's or replay's drawing hook still sees each step's end.
    world.setRenderer(replayer ? replayer->drawingThrough(nullptr) : nullptr);
    ReplayControls controls;
    double owed = step;  // the first frame shows one step
    HeapSettler heap;
    RenderScaleGovernor governor;
    bool replayReported = false;
    bool vsyncNow = window.vsync();
    GraphicsApplied graphics;
    Clock::time_point last = Clock::now();
    for (long long frame = 0; !o.frames || frame < *o.frames;) {
        const Clock::time_point start = Clock::now();
        const double elapsed =
            std::min(std::chrono::duration<double>(start - last).count(), kLongestFrame);
        last = start;
        double speed = 1;
        if (replayer) {
            controls.poll(window);
            if (controls.quit) break;
            speed = controls.paused || replayer->ended(world) ? 0 : kReplaySpeeds[controls.speed];
        }
        if (frame > 0) owed += elapsed * speed;
        const int most = static_cast<int>(std::ceil(kLongestFrame * std::max(speed, 1.0) / step));
        int steps = static_cast<int>(std::floor(owed / step + 1e-9));
        if (steps > most) {
            steps = most;
            owed = 0;  // the rest is let go: the game slows rather than spiral
        } else {
            owed -= steps * step;
        }
        if (replayer)
            steps = static_cast<int>(std::min<std::int64_t>(
                steps, replayer->recording().endFrame - world.time().frameCount));
        const bool held = replayer && steps <= 0;  // a paused or ended replay is still shown
        for (int i = 0; i < steps; ++i) {
            world.step(dt);
            if (replayer && replayer->failure()) {
                std::cerr << "tiltride: " << o.replayFile << ": " << *replayer->failure() << "\n";
                code = 2;
                break;
            }
            if (world.platform().quitRequested()) break;
        }
        if (code != 0) break;
        const bool counted = steps > 0 || held;
        const bool lastFrame = counted && o.frames && frame + 1 == *o.frames;
        applyGraphicsSettings(world, window, *renderer, input, vsyncNow, graphics, o,
                              replayer != nullptr);
        if (replayer) renderer->setBanner(controls.banner(world, *replayer));
        {
            // The drawing sets the screen to the window's size, which a replayed run must not
            // see: it runs at the recorded one.
            const glm::vec2 screen = world.cameras().screenSize();
            const auto alpha =
                lastFrame ? 1.0f : static_cast<float>(std::clamp(owed / step, 0.0, 1.0));
            world.renderBetweenSteps(*drawing, alpha);
            if (replayer) world.cameras().setScreenSize(screen);
        }
        if (replayer && replayer->ended(world) && !replayReported) {
            replayReported = true;
            if (auto differs = replayer->mismatch())
                std::cout << "replay: differs from the recorded run: " << *differs << "\n";
            else
                std::cout << "replay: as recorded, " << RunReplayer::figures() << "\n";
        }
        if (lastFrame && !o.screenshotFile.empty() &&
            !renderer->saveScreenshot(o.screenshotFile, error)) {
            std::cerr << "tiltride: " << error << "\n";
            code = 2;
        }
        const double workMs =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        window.present();
        engine::StartClock::framePresented();
        if (frame == 0 && counted) {
            if (const auto ms = engine::StartClock::firstFramePresentedMs()) {
                engine::Log::notice("Window: first frame presented ",
                                    static_cast<long long>(std::lround(*ms)),
                                    " ms after the start");
                renderer->frameStats().setFirstFrameMs(*ms);
                engine::Log::line("Window: the start's steps, in ms after the start: store ",
                                  std::lround(startedAt), ", window ", std::lround(windowAt),
                                  ", renderer ", std::lround(rendererAt), ", scene ",
                                  std::lround(sceneAt), ", first frame ", std::lround(*ms));
                // To the microsecond, for a program that started this one and read the same
                // clock (the kernel tells the process's start only to a hundredth of a second).
                char at[48];
                std::snprintf(at, sizeof at, "%.6f",
                              engine::StartClock::firstFramePresentedMonotonic().value_or(0.0));
                engine::Log::line("Window: first frame presented at ", at,
                                  " s on the monotonic clock");
            }
            input.openDevices();
        }
        openSound(false);
        prepareAhead();
        const Clock::duration budget = frameBudget();
        if (settings::on(world.prefs(), settings::kAutoRenderScale)) {
            const int refresh = window.refreshRate();
            const double aimMs =
                budget > Clock::duration::zero()
                    ? std::chrono::duration<double, std::milli>(budget).count()
                    : 1000.0 / (vsyncNow && refresh > 0 ? refresh : kStepsPerSecond);
            renderer->setRenderScale(governor.afterFrame(
                workMs, aimMs, settings::get(world.prefs(), settings::kRenderScale)));
        } else {
            governor.reset(settings::get(world.prefs(), settings::kRenderScale));
        }
        if (counted) {
            heap.afterFrame(world.sceneName());
            if (o.afterFrame) o.afterFrame(world, window, frame);
            ++frame;
        }
        keepSize(false);
        if (world.platform().quitRequested()) break;
        std::this_thread::sleep_until(FramePacing::frameEnd(start, held, budget));
    }
    openSound(true);  // a run shorter than the mixer's loading still says whether it had sound
    if (recording) {
        recorder.finish(world);
        if (!o.recordFile.empty()) {
            std::string why;
            if (!recorder.recording().save(o.recordFile, why, engine::Links::Follow)) {
                std::cerr << "tiltride: " << why << "\n";
                code = 2;
            }
        }
        if (auto saved = RecordingArchive::add(recorder.recording()))
            engine::Log::notice("Recording: ", *saved);
    }
    keepSize(true);
    if (!o.statsFile.empty() && !renderer->frameStats().write(o.statsFile, error)) {
        std::cerr << "tiltride: --stats: " << error << "\n";
        code = 2;
    }
    // The world outlives the devices: nothing may reach them once they are gone.
    world.setRenderer(nullptr);
    world.setInputSource(nullptr);
    world.platform().setOpener(nullptr);
    return code;
}

}  // namespace

int runWindow(const WindowOptions& o) {
    if (!o.screenshotFile.empty() && !o.frames) {
        std::cerr << "tiltride: --screenshot needs --frames to say after which frame\n";
        return 2;
    }
    if (o.size && (o.size->width < kMinWindowWidth || o.size->height < kMinWindowHeight ||
                   o.size->width > kMaxWindowSide || o.size->height > kMaxWindowSide)) {
        std::cerr << "tiltride: the window size must be from " << kMinWindowWidth << "x"
                  << kMinWindowHeight << " to " << kMaxWindowSide << "x" << kMaxWindowSide << "\n";
        return 2;
    }
    HeapSettler::tuneForWindow();
    int code = 0;
    {
        std::string error;
        engine::World world;
        setUpGame(world);
        // In a window the player closes a shown ad, once it has run its time.
        AdNetworkSimulation::setClosesItself(false);
        world.random().setSeed(o.seed);
        if (o.now) world.clock().fix(*o.now);
        const std::string scene = o.scene.empty() ? scenes::kFirstScene : o.scene;
        if (!world.scenes().find(scene)) {
            std::cerr << "tiltride: no scene named \"" << scene << "\"\n";
            return 2;
        }
        std::optional<RunReplayer> replayer;
        if (!o.replayFile.empty()) {
            if (!RunReplayer::open(o.replayFile, world, replayer, error)) {
                std::cerr << "tiltride: " << error << "\n";
                return 2;
            }
        }
        const std::string first = replayer ? replayer->recording().scene : scene;
        code = runIn(world, o, first, replayer ? &*replayer : nullptr);
        // The world's sound device closes with the world, before SDL shuts down below.
    }
    engine::SdlWindow::shutDownSdl();
    return code;
}

}  // namespace app
