#pragma once
// Runs the game in a window with sound and the devices' input: what a plain `tiltride` start
// does. Without a display it says so in one line (and how to run headless) and returns 2.
// The window can be resized; the screen elements and the pointer follow its size.
#include <functional>
#include <optional>
#include <string>

#include "app/window_size.h"
#include "engine/local_clock.h"

namespace engine {
class SdlWindow;
class World;
}  // namespace engine

namespace app {

struct WindowOptions {
    std::string scene;                // empty: the first scene
    std::optional<long long> frames;  // ends the run after this many frames (tests, tools)
    std::string screenshotFile;       // a PNG of the last frame; needs `frames`
    double fpsCap = 0;                // at most this many frames a second; 0: the display's pace
    bool fullscreen = false;
    unsigned seed = 1;
    // The window's size at start; without it the size the last run left, else 1280x720.
    std::optional<WindowSize> size;
    bool rememberSize = true;  // keep the size the window ends up with for the next start
    bool vsync = true;
    bool overlay = false;  // start with the F3 overlay shown
    // The local date and time at the start (tests, tools); without it the desktop's clock.
    std::optional<engine::LocalDateTime> now;
    std::string recordFile;  // also keep the run in this file (it is always kept in the data
                             // folder's "recordings", as many as its setting says)
    std::string replayFile;  // play a recorded run instead of the devices' input
    std::string adFill;      // the ad fill overrides given, kept with the recording
    // Called after each frame is shown (after the steps it shows), with its number from 0: how
    // tests and tools act on a running window (resize it, feed it events) as a player would.
    std::function<void(engine::World&, engine::SdlWindow&, long long frame)> afterFrame;
};

// The game steps on a fixed step of 1/60 s whatever the display's pace (an accumulator: as many
// steps as the time shown needs, drawn once, at most a tenth of a second of catching up after a
// stall), so that a run's outcome follows from its input alone and a recording of it replays
// anywhere.
//
// Returns the process exit code: 0 after a complete run (the window closed, the game quit or
// the frames ran out), 2 for bad options, no display, no OpenGL 3.3, a screenshot or a
// recording that could not be written, or a recording refused for replay.
int runWindow(const WindowOptions& options);

}  // namespace app
