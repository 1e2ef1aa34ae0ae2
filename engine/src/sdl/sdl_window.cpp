#include "engine/sdl/sdl_window.h"

#include <epoxy/gl.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/log.h"

namespace engine {

struct SdlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

SdlWindow::OpenResult SdlWindow::open(const WindowConfig& config) {
    OpenResult result;
    // Without a display SDL would fall back to drawing off screen, where nobody sees the game:
    // unless SDL_VIDEODRIVER asks for a driver, only the ones that show a window are tried
    // (Wayland only where its runtime folder exists, as it cannot connect without one).
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        SDL_SetHint(SDL_HINT_VIDEODRIVER,
                    runtime && *runtime ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
    }
    // The game takes no typed text (it never starts SDL's text input), so what Xlib's input
    // method composes is never read; yet opening it parses the locale's whole Compose table, a
    // tenth of the time to the first frame. Unless the player names a table of their own, SDL's
    // start is given an empty one. The variable is gone again before anything the game starts
    // (a browser for a store page) could inherit it.
    const bool composeSkipped = !std::getenv("XCOMPOSEFILE");
    if (composeSkipped) setenv("XCOMPOSEFILE", "/dev/null", 1);
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (composeSkipped) unsetenv("XCOMPOSEFILE");
    if (started != 0) {
        result.failure = Failure::NoDisplay;
        result.message = SDL_GetError();
        return result;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string chosen = driver ? driver : "";
    if ((!asked || chosen != asked) && (chosen == "offscreen" || chosen == "dummy")) {
        result.failure = Failure::NoDisplay;
        result.message = "only SDL's " + chosen + " video driver is available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    if (SDL_GetNumVideoDisplays() < 1) {
        result.failure = Failure::NoDisplay;
        result.message = "no video display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = config.width > 0 ? config.width : 1280;
    const int h = config.height > 0 ? config.height : 720;
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        result.failure = Failure::NoOpenGL;
        result.message = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    SDL_SetWindowMinimumSize(window, std::max(1, config.minWidth), std::max(1, config.minHeight));
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        result.failure = Failure::NoOpenGL;
        result.message = SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }
    if (epoxy_gl_version() < 33) {
        result.failure = Failure::NoOpenGL;
        result.message = "the driver offers OpenGL " + std::to_string(epoxy_gl_version() / 10) +
                         "." + std::to_string(epoxy_gl_version() % 10) + ", 3.3 is needed";
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return result;
    }

    auto self = std::unique_ptr<SdlWindow>(new SdlWindow());
    self->h_ = std::make_unique<Handles>();
    self->h_->window = window;
    self->h_->context = context;
    self->setVsync(config.vsync);
    result.window = std::move(self);
    return result;
}

SdlWindow::~SdlWindow() {
    if (!h_) return;
    if (h_->context) SDL_GL_DeleteContext(h_->context);
    if (h_->window) SDL_DestroyWindow(h_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(h_->window, &w, &h);
    return {w, h};
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(h_->window, &w, &h);
    return {w, h};
}

void SdlWindow::setSize(glm::ivec2 size) {
    SDL_SetWindowSize(h_->window, size.x, size.y);
}

std::uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(h_->window);
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    if (SDL_GetWindowDisplayMode(h_->window, &mode) != 0 || mode.refresh_rate <= 0) return 0;
    return mode.refresh_rate;
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(h_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(h_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::error("Window: cannot ", on ? "enter" : "leave", " fullscreen: ", SDL_GetError());
}

bool SdlWindow::setVsync(bool on) {
    // Adaptive vsync first (it tears rather than stalls on a late frame), then plain.
    bool ok = false;
    if (on)
        ok = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        ok = SDL_GL_SetSwapInterval(0) == 0;
    vsync_ = on && ok;
    return ok;
}

std::string SdlWindow::glVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return v ? v : "";
}

std::string SdlWindow::glRenderer() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return v ? v : "";
}

void SdlWindow::present() {
    SDL_GL_SwapWindow(h_->window);
}

bool SdlWindow::openURL(const std::string& url, std::string& reason) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    reason = SDL_GetError();
    return false;
}

void SdlWindow::shutDownSdl() {
    SDL_Quit();
}

}  // namespace engine
