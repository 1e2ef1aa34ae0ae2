#include "app/window_runner.h"

#include <chrono>
#include <cmath>
#include <future>
#include <iostream>
#include <thread>

#include "app/game_setup.h"
#include "app/store_setup.h"
#include "engine/audio.h"
#include "engine/camera_system.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/procedural_textures.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_input_source.h"
#include "engine/sdl/sdl_window.h"
#include "engine/sdl/sound_synth.h"
#include "engine/start_clock.h"
#include "engine/world.h"
#include "run_ui/ui_control.h"
#include "scenes/scene_catalog.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a debugger stop, a dragged window) counts as this long, so that the
// game does not leap.
constexpr float kLongestFrame = 0.1f;

int runIn(engine::World& world, const WindowOptions& o, const std::string& scene) {
    if (!openStore(world)) return 2;
    // The pictures and the sounds are made on another core while the window and its driver
    // load, which is most of the wait for the first frame. The first frame waits for neither
    // the pictures nor anything else the first scene does not draw: the renderer makes the
    // rest between the frames that follow (prepare), the pictures once they are there.
    auto pictures = std::async(std::launch::async, engine::makeAllProceduralTextures);
    auto sounds = std::async(std::launch::async, [] {
        engine::SdlAudioDevice::preload();  // the mixer's libraries, off the window's thread
        return engine::synthesizeAllClips(engine::SdlAudioDevice::kSampleRate);
    });
    const WindowSize size = o.size ? *o.size : rememberedWindowSize().value_or(WindowSize{});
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
    std::string error;
    std::unique_ptr<engine::GlRenderer> renderer = engine::GlRenderer::create(window, error);
    if (!renderer) {
        std::cerr << "tiltride: the OpenGL driver refused the renderer (" << error
                  << "); run `tiltride --headless` to play without one\n";
        return 2;
    }
    renderer->setOverlayVisible(o.overlay);
    engine::Log::notice("Window: ", window.drawableSize().x, "x", window.drawableSize().y,
                        ", OpenGL ", window.glVersion(), " on ", window.glRenderer());

    engine::SdlAudioDevice::OpenResult sound = engine::SdlAudioDevice::open(sounds.get());
    if (sound.device)
        world.audio().setDevice(std::move(sound.device));
    else
        engine::Log::notice("Audio: no sound device (", sound.message, "); the game runs silent");

    engine::SdlInputSource input(window);
    engine::Subscription pauseOnFocusLoss =
        input.focusLost.subscribe([] { UIControl::onFocusLost(); });
    world.setRenderer(renderer.get());
    world.setInputSource(&input);
    world.cameras().setScreenSize(glm::vec2(window.drawableSize()));
    world.loadSceneNow(scene);

    const auto budget = o.fpsCap > 0 ? std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / o.fpsCap))
                                     : Clock::duration::zero();
    Clock::time_point last = Clock::now();
    int code = 0;
    // The size is kept once it has held for a moment: a window being dragged larger changes
    // size on every frame, and a run that is killed still leaves its size.
    WindowSize kept = size;
    if (o.rememberSize && o.size) rememberWindowSize(size);
    Clock::time_point resizedAt = Clock::now();
    bool resized = false;
    WindowSize seen = size;
    auto keepSize = [&](bool now) {
        if (!o.rememberSize || window.fullscreen()) return;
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
    for (long long frame = 0; !o.frames || frame < *o.frames; ++frame) {
        const Clock::time_point start = Clock::now();
        float dt = std::chrono::duration<float>(start - last).count();
        if (frame == 0 || !(dt > 0.0f)) dt = 1.0f / 60.0f;
        dt = std::min(dt, kLongestFrame);
        last = start;

        world.step(dt);
        const bool lastFrame = o.frames && frame + 1 == *o.frames;
        if (lastFrame && !o.screenshotFile.empty() &&
            !renderer->saveScreenshot(o.screenshotFile, error)) {
            std::cerr << "tiltride: " << error << "\n";
            code = 2;
        }
        window.present();
        engine::StartClock::framePresented();
        if (frame == 0)
            if (const auto ms = engine::StartClock::firstFramePresentedMs())
                engine::Log::notice("Window: first frame presented ",
                                    static_cast<long long>(std::lround(*ms)),
                                    " ms after the start");
        prepareAhead();
        if (o.afterFrame) o.afterFrame(world, window, frame);
        keepSize(false);
        if (world.platform().quitRequested()) break;
        if (budget > Clock::duration::zero()) std::this_thread::sleep_until(start + budget);
    }
    keepSize(true);
    // The world outlives the devices: nothing may reach them once they are gone.
    world.setRenderer(nullptr);
    world.setInputSource(nullptr);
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
    int code = 0;
    {
        engine::World world;
        setUpGame(world);
        world.random().setSeed(o.seed);
        const std::string scene = o.scene.empty() ? scenes::kFirstScene : o.scene;
        if (!world.scenes().find(scene)) {
            std::cerr << "tiltride: no scene named \"" << scene << "\"\n";
            return 2;
        }
        code = runIn(world, o, scene);
        // The world's sound device closes with the world, before SDL shuts down below.
    }
    engine::SdlWindow::shutDownSdl();
    return code;
}

}  // namespace app
