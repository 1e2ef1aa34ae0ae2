#pragma once
// What a window run is made of, for the tests that drive it inside the X server: a world, the
// window, the GL renderer and the SDL input source, wired the way the window runner wires them.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/camera_system.h"
#include "engine/input.h"
#include "engine/screen_point.h"
#include "engine/sdl/sdl_events.h"
#include "engine/sdl/gl_renderer.h"
#include "engine/sdl/sdl_input_source.h"
#include "engine/sdl/sdl_window.h"
#include "engine/world.h"

namespace testing_support {

struct WindowStack {
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::unique_ptr<engine::SdlInputSource> input;

    // Opens a window of that size; false (with a test failure) if it cannot.
    bool open(int width = 1280, int height = 720) {
        engine::WindowConfig config;
        config.width = width;
        config.height = height;
        config.vsync = false;
        auto opened = engine::SdlWindow::open(config);
        if (!opened.window) {
            ADD_FAILURE() << "no window: " << opened.message;
            return false;
        }
        window = std::move(opened.window);
        std::string error;
        renderer = engine::GlRenderer::create(*window, error);
        if (!renderer) {
            ADD_FAILURE() << "no renderer: " << error;
            return false;
        }
        input = std::make_unique<engine::SdlInputSource>(*window);
        world->setRenderer(renderer.get());
        world->setInputSource(input.get());
        world->cameras().setScreenSize(glm::vec2(window->drawableSize()));
        // The X server's own first events (the pointer entering the new window) come in now,
        // before a test pushes its own.
        for (int i = 0; i < 10; ++i) {
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // A frame as the window runner runs it, without waiting for the display.
    void frame(float dt = 1.0f / 60.0f) {
        world->step(dt);
        window->present();
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) frame(dt);
    }

    // A mouse button going down or up on the centre of the live object `name` (a screen
    // element), in window pixels, as the X server would deliver it.
    void mouseOn(const std::string& name, bool down) const {
        engine::GameObject* o = world->find(name);
        ASSERT_NE(o, nullptr) << name;
        const std::optional<glm::vec2> at = engine::screenPointOf(*world, *o);
        ASSERT_TRUE(at.has_value()) << name << " is not on the screen";
        const glm::vec2 size(window->size());
        pushMouseButton(
            window->id(), down,
            {at->x * size.x / engine::kReferenceWidth, at->y * size.y / engine::kReferenceHeight});
    }

    ~WindowStack() {
        world->setRenderer(nullptr);
        world->setInputSource(nullptr);
        input.reset();
        renderer.reset();
        window.reset();
        world.reset();
    }
};

}  // namespace testing_support
