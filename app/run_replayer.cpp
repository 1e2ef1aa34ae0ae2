/*
 * Replays a recorded run by feeding its events to a world frame by frame. open() loads the
 * recording and calls prepare(), which must happen before the first scene; after that poll()
 * delivers each frame's input and Drawing::render() the screen sizes recorded during drawing. Both
 * advance the same next_ and set the same screen_, poll() first and render() after it in a frame.
 * At the end mismatch() compares the ride with the stored result.
 */
#include "app/run_replayer.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ads/ad_network_tuning.h"
#include "app/input_script.h"
#include "app/run_recorder.h"
#include "app/store_setup.h"
#include "engine/camera_system.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "ride/game_play_controller.h"
#include "run_ui/ui_control.h"

namespace app {

bool RunReplayer::open(const std::string& path, engine::World& world,
                       std::optional<RunReplayer>& into, std::string& error) {
    std::optional<RunRecording> recording = RunRecording::load(path, world.scenes(), error);
    if (!recording) return false;
    // Built in place, as the type can be neither copied nor moved: drawing_ holds a pointer to its
    // own replayer.
    into.emplace(std::move(*recording));
    if (!into->prepare(world, error)) {
        error = path + ": " + error;
        into.reset();
        return false;
    }
    return true;
}

bool RunReplayer::prepare(engine::World& world, std::string& error) const {
    // The one step that can fail goes first, so a refusal comes before the world is changed.
    if (!recording_.adFill.empty()) {
        if (auto why = AdNetworkTuning::setFillOverrides(recording_.adFill)) {
            error = "the recording's ad fill \"" + recording_.adFill + "\": " + *why;
            return false;
        }
    }
    world.random().setSeed(recording_.seed);
    // What the run stored and decided by the date (the rating prompt's stamps) follows it.
    if (recording_.clock) world.clock().fix(*recording_.clock);
    world.setPrefs(memoryStore(recording_.prefs));
    world.cameras().setScreenSize(recording_.screen);
    return true;
}

void RunReplayer::poll(engine::World& world) {
    const std::int64_t frame = world.time().frameCount;
    engine::Input& in = world.input();
    using K = RecordedEvent::Kind;
    // Takes events up to and including this frame, so those left from an earlier frame are caught
    // up. A failed call ends this feeding for good.
    while (next_ < recording_.events.size() && recording_.events[next_].frame <= frame &&
           !failure_) {
        const RecordedEvent& e = recording_.events[next_];
        // This frame's drawing comes after its input.
        if (e.kind == K::ScreenAtDraw && e.frame == frame) break;
        // A screen-at-draw left from an earlier frame gets past the break and is applied below.
        // The index moves before the switch, so no event is fed twice.
        ++next_;
        const glm::vec2 at(e.value);
        switch (e.kind) {
            case K::KeyDown:
                in.keyDown(e.name);
                break;
            case K::KeyUp:
                in.keyUp(e.name);
                break;
            case K::PointerDown:
                in.pointerPress(at);
                break;
            case K::PointerMove:
                in.pointerMove(at);
                break;
            case K::PointerUp:
                in.pointerRelease(at);
                break;
            case K::Tilt:
                in.setAcceleration(e.value);
                break;
            case K::ReleaseAll:
                in.releaseAll();
                break;
            case K::FocusLost:
                UIControl::onFocusLost();
                break;
            case K::Screen:
            case K::ScreenAtDraw:
                screen_ = at;
                world.cameras().setScreenSize(at);
                break;
            case K::Call:
                if (auto why = callLiveBehaviour(world, e.name, e.operation, e.arg))
                    failure_ = "line " + std::to_string(e.line) + ": call: " + *why;
                break;
            case K::Scene:
                // The seed is handed over before loadScene(), so the change of scene finds it.
                if (e.seed) world.seedAtSceneChange(*e.seed);
                world.loadScene(e.name);
                break;
        }
    }
}

void RunReplayer::Drawing::render(engine::World& world) {
    // inner draws first, as a window's renderer sets the screen to its own size; the last line
    // then puts the recorded size back, even in frames without a screen event. If frame 5 holds
    // two sizes in a row, the later one wins.
    if (inner) inner->render(world);
    RunReplayer& r = *replayer;
    const std::int64_t frame = world.time().frameCount;
    while (r.next_ < r.recording_.events.size() &&
           r.recording_.events[r.next_].kind == RecordedEvent::Kind::ScreenAtDraw &&
           r.recording_.events[r.next_].frame <= frame)
        r.screen_ = glm::vec2(r.recording_.events[r.next_++].value);
    world.cameras().setScreenSize(r.screen_);
}

std::optional<std::string> RunReplayer::mismatch() const {
    if (recording_.result.empty()) return std::nullopt;
    const std::string now = rideResult();
    if (now == recording_.result) return std::nullopt;
    // Name the first field that differs.
    const auto was = nlohmann::json::parse(recording_.result, nullptr, false);
    const auto is = nlohmann::json::parse(now, nullptr, false);
    if (was.is_object() && is.is_object())
        for (const auto& [key, value] : was.items())
            if (!is.contains(key) || is[key] != value)
                return key + " was " + value.dump() + ", the replay gives " +
                       (is.contains(key) ? is[key].dump() : std::string("nothing"));
    // Reached when no recorded field differs but the texts do, for example when the replay has an
    // extra field, or when one text is not a JSON object.
    return "the ride's state differs from the recorded one";
}

std::string RunReplayer::figures() {
    std::ostringstream out;
    out << "distance " << GamePlayController::distanceTravelled << " m, score "
        << GamePlayController::gameplayScore << ", coins "
        << GamePlayController::collectedCoinsCounts;
    return out.str();
}

}  // namespace app
