#pragma once
// A scripted player for headless runs: one event a line, "T VERB ARGS", T in unscaled seconds
// from the start. An event applies at the first frame that starts at or after T.
//
//   0.0  key down w          0.5  tilt -0.8            1.0  pointer down 640 360
//   1.1  pointer up 640 360  2.0  tap PauseButton       3.0  call UIControl.PauseGame
//   4.0  scene MainMenu      5.0  scene GamePlay 7      9.0  quit   # comments run to the line's
//   end
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/arg.h"
#include "engine/key_tilt.h"
#include "engine/world.h"

namespace app {

struct ScriptEvent {
    enum class Verb { KeyDown, KeyUp, Tilt, PointerDown, PointerUp, Tap, Call, Scene, Quit };
    double at = 0;
    Verb verb = Verb::Quit;
    int line = 0;
    std::string name;  // key, object, class, scene
    std::string operation;
    engine::Arg arg;
    float x = 0, y = 0;                 // tilt in x; pointer position
    std::optional<std::uint32_t> seed;  // a scene's seed
};

struct ScriptError {
    std::string message;  // names the file and line
};

class InputScript final : public engine::InputSource {
public:
    // Parses the whole script; the first bad line makes it fail with a message naming it.
    static std::optional<InputScript> parse(const std::string& text, const std::string& fileName,
                                            const engine::SceneRegistry& scenes,
                                            ScriptError& error);
    static std::optional<InputScript> load(const std::string& path,
                                           const engine::SceneRegistry& scenes, ScriptError& error);

    void poll(engine::World& world) override;

    bool hasQuit() const;
    // Told of each event as it applies (a recorder keeps the calls and scene changes).
    void setAppliedWatcher(std::function<void(const ScriptEvent&)> watcher) {
        applied_ = std::move(watcher);
    }
    bool quitReached() const { return quitReached_; }
    // A run-time failure (an unknown object to tap, a class or operation to call).
    const std::optional<std::string>& failure() const { return failure_; }

private:
    void apply(const ScriptEvent& e, engine::World& world);

    std::string fileName_;
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    // The steering keys tilt as the window's keyboard does, over the last `tilt` line's value.
    engine::KeyTilt keyTilt_;
    float scriptTilt_ = 0.0f;
    bool pendingRelease_ = false;
    float releaseX_ = 0, releaseY_ = 0;
    bool quitReached_ = false;
    std::optional<std::string> failure_;
    std::function<void(const ScriptEvent&)> applied_;
};

// Runs a named operation of the first live (active and enabled) behaviour of a class; the
// reason when there is none, or it has no such operation.
std::optional<std::string> callLiveBehaviour(engine::World& world, const std::string& className,
                                             const std::string& operation, const engine::Arg& arg);

// Parses an operation argument as the runner writes it: an int, a float, true/false or text.
engine::Arg parseArg(const std::string& text);

}  // namespace app
