#pragma once
// A run kept as what makes it: the build, the seed, the step, the first scene, the screen, the
// progress store it started from, and every input event as it reached the game, stamped with
// the frame (the world's frame count) at which it did. The game is deterministic for these, so
// the run can be played again anywhere and end in the same state.
//
// The file is text, one item a line (`#` lines are comments):
//
//   tiltride-recording 1
//   version 0.1.0             the build that made it; another build refuses it
//   seed 4
//   fps 60                    the fixed step is 1/fps
//   scene GamePlay
//   screen 1280 720           pixels; the cameras' aspect, and so what they see, follows it
//   clock 01/01/2026 12:00:00 (optional) the local date and time the run started at; the
//                             replay's clock starts there (a recording without it replays on
//                             the clock --now gives, by default 01/01/2026 12:00:00)
//   adfill AdMob=1            (optional) the ad networks' fill overrides of the run
//   pref ["TotalCoins", 1200]          a store entry: an int,
//   pref ["Volume", 0.5]               a float (written with a point),
//   pref ["Name", "text"]              or a text
//   events
//   0 key down w              FRAME then the event:
//   12 tilt 0.25 0 0          key down|up NAME, pointer down|move|up X Y, tilt X Y Z (the
//   30 release all            device's acceleration), release all, focus lost, screen W H,
//   31 focus lost             screen-at-draw W H, call CLASS.OPERATION JSON, scene NAME [SEED]
//   end 3600                  the frames the run took
//   result {"distanceTravelled": 812.5, ...}   (optional) the ride's state at the end
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/arg.h"
#include "engine/local_clock.h"
#include "engine/prefs.h"
#include "engine/private_file.h"

namespace engine {
class SceneRegistry;
}

namespace app {

struct RecordedEvent {
    enum class Kind {
        KeyDown,
        KeyUp,
        PointerDown,
        PointerMove,
        PointerUp,
        Tilt,
        ReleaseAll,
        FocusLost,
        Screen,        // set in the frame's input
        ScreenAtDraw,  // set while the frame was drawn (the window's renderer follows its size)
        Call,
        Scene
    };
    std::int64_t frame = 0;
    int line = 0;  // of the file it was read from, for messages
    Kind kind = Kind::ReleaseAll;
    std::string name;                   // key, class, scene
    std::string operation;              // Call
    engine::Arg arg;                    // Call
    glm::vec3 value{0.0f};              // pointer x, y; tilt x, y, z; screen width, height
    std::optional<std::uint32_t> seed;  // Scene
};

class RunRecording {
public:
    static constexpr int kFormat = 1;

    std::string version;  // the build's
    std::uint32_t seed = 1;
    double fps = 60;
    std::string scene;
    glm::vec2 screen{1280.0f, 720.0f};
    std::string adFill;
    std::optional<engine::LocalDateTime> clock;  // the local time at the start, when kept
    std::map<std::string, engine::PlayerPrefs::Value> prefs;
    std::vector<RecordedEvent> events;  // in the order they reached the game
    std::int64_t endFrame = 0;
    std::string result;  // JSON of the ride's final state; empty when not kept

    // The text form; parse(write()) gives back the same recording, floats to the bit.
    std::string write() const;
    // False, with the reason, when the file cannot be written whole.
    // `links`: Follow for a path named on the command line (--record), Refuse in the data folder.
    bool save(const std::string& path, std::string& error,
              engine::Links links = engine::Links::Refuse) const;

    // The first bad line makes it fail with a message naming the file and the line. A recording
    // from another build is refused (naming its version line): its game need not be this one.
    static std::optional<RunRecording> parse(const std::string& text, const std::string& fileName,
                                             const engine::SceneRegistry& scenes,
                                             std::string& error);
    static std::optional<RunRecording> load(const std::string& path,
                                            const engine::SceneRegistry& scenes,
                                            std::string& error);
};

}  // namespace app
