#pragma once
// A window run for the benchmarks: the world with the game set up, the window, the GL renderer,
// the sound device and the SDL input source, wired as the window runner wires them, with a
// memory-only progress store. Run the benchmarks that use it under a display (xvfb-run).
#include <cstdlib>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/audio.h"
#include "engine/camera_system.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_audio_device.h"
#include "engine/sdl/sdl_input_source.h"
#include "engine/sdl/sdl_window.h"
#include "engine/world.h"

namespace bench {

inline bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

struct WindowRun {
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::SdlInputSource> input;
    std::string error;

    bool open(int width, int height, const char* scene = "Showcase") {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        world = std::make_unique<engine::World>();
        app::setUpGame(*world);
        engine::WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;  // the figure is the frame's cost, not the display's pace
        auto opened = engine::SdlWindow::open(config);
        if (!opened.window) {
            error = "no window: " + opened.message;
            return false;
        }
        window = std::move(opened.window);
        renderer = engine::GlRenderer::create(*window, error);
        if (!renderer) return false;
        if (auto sound = engine::SdlAudioDevice::open(); sound.device)
            world->audio().setDevice(std::move(sound.device));
        input = std::make_unique<engine::SdlInputSource>(*window);
        world->setRenderer(renderer.get());
        world->setInputSource(input.get());
        world->cameras().setScreenSize(glm::vec2(window->drawableSize()));
        if (!world->loadSceneNow(scene)) {
            error = std::string("no scene ") + scene;
            return false;
        }
        return true;
    }
    void frame() {
        world->step(1.0f / 60.0f);
        window->present();
    }
    ~WindowRun() {
        if (world) {
            world->setRenderer(nullptr);
            world->setInputSource(nullptr);
        }
        input.reset();
        renderer.reset();
        window.reset();
        world.reset();
    }
};

}  // namespace bench
