#pragma once
// Runs the game in a window with sound and the devices' input: what a plain `tiltride` start
// does. Without a display it says so in one line (and how to run headless) and returns 2.
#include <optional>
#include <string>

namespace app {

struct WindowOptions {
    std::string scene;                // empty: the first scene
    std::optional<long long> frames;  // ends the run after this many frames (tests, tools)
    std::string screenshotFile;       // a PNG of the last frame; needs `frames`
    double fpsCap = 0;                // at most this many frames a second; 0: the display's pace
    bool fullscreen = false;
    unsigned seed = 1;
    int width = 1280;  // the window's size at start
    int height = 720;
    bool vsync = true;
    bool overlay = false;  // start with the F3 overlay shown
};

// Returns the process exit code: 0 after a complete run (the window closed, the game quit or
// the frames ran out), 2 for bad options, no display, no OpenGL 3.3, or a screenshot that could
// not be written.
int runWindow(const WindowOptions& options);

}  // namespace app
