#pragma once
// Plays a recorded run: the world is set up as the run's was (seed, screen, a store in memory
// holding what the run started from, so that a replay never changes the player's progress),
// and each frame gets the input events recorded for it, through the same feeds.
#include <optional>
#include <string>

#include "app/run_recording.h"
#include "engine/world.h"

namespace app {

class RunReplayer final : public engine::InputSource {
public:
    explicit RunReplayer(RunRecording recording)
        : recording_(std::move(recording)), screen_(recording_.screen) {}
    RunReplayer(const RunReplayer&) = delete;
    RunReplayer& operator=(const RunReplayer&) = delete;

    // Reads the recording and prepares the world for it; false with the reason (naming the
    // file, and the line where one is at fault) when it is refused.
    static bool open(const std::string& path, engine::World& world,
                     std::optional<RunReplayer>& into, std::string& error);

    // Before the first scene: the seed, the store and the screen of the recorded run, and the
    // ad networks' fill overrides it had. False, with the reason, when those cannot be applied.
    bool prepare(engine::World& world, std::string& error) const;
    void poll(engine::World& world) override;

    const RunRecording& recording() const { return recording_; }

    // The renderer to give the world (`inner` may be null): the screen changes recorded while
    // frames were drawn apply there, and a window's renderer, which sets the screen to its own
    // size, is held to the recorded one, so that what the cameras see is what the run saw.
    engine::FrameRenderer* drawingThrough(engine::FrameRenderer* inner) {
        drawing_.inner = inner;
        return &drawing_;
    }
    // The step the run was recorded at.
    float step() const { return static_cast<float>(1.0 / recording_.fps); }
    bool ended(const engine::World& world) const {
        return world.time().frameCount >= recording_.endFrame;
    }
    // A recorded call that found no behaviour to take it (naming the line).
    const std::optional<std::string>& failure() const { return failure_; }

    // After the end: nothing when the ride finished as recorded, else what differs.
    std::optional<std::string> mismatch() const;
    // "distance D m, score S, coins C" of the ride now.
    static std::string figures();

private:
    struct Drawing final : engine::FrameRenderer {
        explicit Drawing(RunReplayer* owner) : replayer(owner) {}
        RunReplayer* replayer;
        engine::FrameRenderer* inner = nullptr;
        void render(engine::World& world) override;
    };

    RunRecording recording_;
    glm::vec2 screen_{0.0f};  // the run's screen as the events have set it
    Drawing drawing_{this};
    std::size_t next_ = 0;
    std::optional<std::string> failure_;
};

}  // namespace app
