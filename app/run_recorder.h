#pragma once
// Records a run as it happens: put in front of the run's input source, it passes each frame's
// polling through and keeps every input event that reaches the game, stamped with the frame,
// along with the scripted calls and scene changes and the screen's size.
#include <optional>
#include <string>

#include "app/run_recording.h"
#include "engine/world.h"

namespace app {

struct ScriptEvent;

class RunRecorder final : public engine::InputSource {
public:
    // `inner` feeds the input (devices, a script, a bot); null for a run without input.
    explicit RunRecorder(engine::InputSource* inner) : inner_(inner) {}
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    // Takes the run's start: call once the store is open and before the first scene is built.
    void begin(engine::World& world, std::uint32_t seed, double fps, const std::string& scene,
               const std::string& adFill);
    void poll(engine::World& world) override;

    // Called by the window's focus handling, and by a script's calls and scene changes.
    void noteFocusLost(const engine::World& world);
    void noteScriptEvent(const engine::World& world, const ScriptEvent& e);

    // Closes the recording after the run's last frame: its length and the ride's final state.
    const RunRecording& finish(const engine::World& world);
    const RunRecording& recording() const { return recording_; }

    // The renderer to give the world in place of `inner`: it draws through `inner` and keeps
    // the screen size the drawing set (a window's renderer follows the window's size).
    engine::FrameRenderer* drawingThrough(engine::FrameRenderer* inner) {
        drawing_.inner = inner;
        return &drawing_;
    }

private:
    struct Drawing final : engine::FrameRenderer {
        explicit Drawing(RunRecorder* owner) : recorder(owner) {}
        RunRecorder* recorder;
        engine::FrameRenderer* inner = nullptr;
        void render(engine::World& world) override;
    };

    void add(RecordedEvent e) { recording_.events.push_back(std::move(e)); }

    engine::InputSource* inner_;
    RunRecording recording_;
    Drawing drawing_{this};
};

// The ride's state that a replay is checked against, as one line of JSON.
std::string rideResult();

}  // namespace app
