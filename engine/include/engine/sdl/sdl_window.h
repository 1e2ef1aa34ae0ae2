#pragma once
// The game window: SDL2 with an OpenGL 3.3 core context, resizable, with vsync where the
// driver offers it and a fullscreen toggle. SDL stays out of this header.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace engine {

struct WindowConfig {
    std::string title = "tiltride";
    int width = 1280;  // window size, screen coordinates
    int height = 720;
    bool fullscreen = false;  // desktop fullscreen
    bool vsync = true;
    bool hidden = false;  // for tools that draw without showing anything
    int minWidth = 320;   // the smallest the player can make it
    int minHeight = 240;
};

class SdlWindow {
public:
    enum class Failure { None, NoDisplay, NoOpenGL };
    struct OpenResult {
        std::unique_ptr<SdlWindow> window;
        Failure failure = Failure::None;
        std::string message;  // SDL's or the driver's reason, one line
    };
    // Initialises SDL's video and opens the window with its GL context current.
    static OpenResult open(const WindowConfig& config);

    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The window's size in screen coordinates (what mouse events are given in) and in pixels
    // (what is drawn; larger on high-density screens).
    glm::ivec2 size() const;
    glm::ivec2 drawableSize() const;
    std::uint32_t id() const;  // SDL's window id, as window events name it
    // Asks for a new size in screen coordinates, as the player dragging its border would; the
    // change arrives as a window event.
    void setSize(glm::ivec2 size);

    // The refresh rate of the display the window is on, Hz; 0 when the system does not say.
    int refreshRate() const;

    bool fullscreen() const;
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    bool vsync() const { return vsync_; }
    // Turns waiting for the display's refresh on or off; false if the driver refuses.
    bool setVsync(bool on);
    std::string glVersion() const;   // the driver's GL_VERSION string
    std::string glRenderer() const;  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"

    // Shows the drawn frame.
    void present();

    // Ends what is left of SDL once every window, sound device and input source is gone.
    static void shutDownSdl();

    // Hands a web or store address to the desktop (SDL_OpenURL: no shell sees it); false, with
    // SDL's reason, when the desktop has nothing to open it with. The Platform's opener.
    static bool openURL(const std::string& url, std::string& reason);

private:
    SdlWindow() = default;
    struct Handles;
    std::unique_ptr<Handles> h_;
    bool vsync_ = false;
};

}  // namespace engine
