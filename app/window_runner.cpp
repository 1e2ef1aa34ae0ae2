#include "app/window_runner.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/game_setup.h"
#include "app/store_setup.h"
#include "engine/audio.h"
#include "engine/camera_system.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_input_source.h"
#include "engine/sdl/sdl_window.h"
#include "engine/world.h"
#include "scenes/scene_catalog.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a debugger stop, a dragged window) counts as this long, so that the
// game does not leap.
constexpr float kLongestFrame = 0.1f;

int runIn(engine::World& world, const WindowOptions& o, const std::string& scene) {
    engine::WindowConfig config;
    config.width = o.width;
    config.height = o.height;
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
    engine::Log::line("Window: ", window.drawableSize().x, "x", window.drawableSize().y,
                      ", OpenGL ", window.glVersion(), " on ", window.glRenderer());

    engine::SdlAudioDevice::OpenResult sound = engine::SdlAudioDevice::open();
    if (sound.device)
        world.audio().setDevice(std::move(sound.device));
    else
        engine::Log::line("Audio: no sound device (", sound.message, "); the game runs silent");

    engine::SdlInputSource input(window);
    world.setRenderer(renderer.get());
    world.setInputSource(&input);
    world.cameras().setScreenSize(glm::vec2(window.drawableSize()));
    openStore(world);
    world.loadSceneNow(scene);

    const auto budget = o.fpsCap > 0 ? std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(1.0 / o.fpsCap))
                                     : Clock::duration::zero();
    Clock::time_point last = Clock::now();
    int code = 0;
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
        if (world.platform().quitRequested()) break;
        if (budget > Clock::duration::zero()) std::this_thread::sleep_until(start + budget);
    }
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
    if (o.width < 1 || o.height < 1) {
        std::cerr << "tiltride: the window size must be at least 1x1\n";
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
