#include "app/run_recorder.h"

#include <algorithm>

// GCC 12 with the sanitizers' instrumentation reports the string alternative of an event's
// argument as maybe used uninitialised when a default-made event (whose argument holds none)
// goes out of scope; it is a false alarm of its flow analysis.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <nlohmann/json.hpp>

#include "app/input_script.h"
#include "engine/camera_system.h"
#include "engine/input.h"
#include "engine/prefs.h"
#include "run_ui/ride_dump.h"

namespace app {

void RunRecorder::begin(engine::World& world, std::uint32_t seed, double fps,
                        const std::string& scene, const std::string& adFill) {
    recording_ = {};
    recording_.version = TILTRIDE_VERSION;
    recording_.seed = seed;
    recording_.fps = fps;
    recording_.scene = scene;
    recording_.screen = world.cameras().screenSize();
    recording_.adFill = adFill;
    recording_.clock = world.clock().now();
    recording_.prefs = world.prefs().all();
}

void RunRecorder::poll(engine::World& world) {
    const std::int64_t frame = world.time().frameCount;
    engine::Input& input = world.input();
    using Feed = engine::Input::Feed;
    // The watcher is in place only while the inner source polls, and is replaced each time because
    // it carries this frame's number.
    input.setFeedWatcher([this, frame, &input](const Feed& f) {
        RecordedEvent e;
        e.frame = frame;
        e.value = f.value;
        using K = RecordedEvent::Kind;
        switch (f.kind) {
            case Feed::Kind::KeyDown:
                e.kind = K::KeyDown;
                e.name = f.key;
                break;
            case Feed::Kind::KeyUp:
                e.kind = K::KeyUp;
                e.name = f.key;
                break;
            case Feed::Kind::PointerPress:
                e.kind = K::PointerDown;
                break;
            case Feed::Kind::PointerMove:
                // Sources set the pointer and the acceleration every frame; only a change is
                // an event (feeding the same value again changes nothing).
                if (glm::vec2(f.value) == input.pointerPosition()) return;
                e.kind = K::PointerMove;
                break;
            case Feed::Kind::PointerRelease:
                e.kind = K::PointerUp;
                break;
            case Feed::Kind::Acceleration:
                // This comparison, like the pointer's above, needs the watcher to run before Input
                // stores the new value; told afterwards, it would find each value equal and drop
                // it.
                if (f.value == input.acceleration()) return;
                e.kind = K::Tilt;
                break;
            case Feed::Kind::ReleaseAll:
                e.kind = K::ReleaseAll;
                break;
        }
        add(std::move(e));
    });
    const glm::vec2 screenBefore = world.cameras().screenSize();
    if (inner_) inner_->poll(world);
    // Cleared at once, so that input fed outside this poll is not recorded under an old frame
    // number.
    input.setFeedWatcher({});
    // A resize made by the inner source is found by comparing sizes, so it follows that poll's
    // input in the list. Going from 1280x720 to 1920x1080 stores 1920, 1080, 0.
    if (const glm::vec2 screen = world.cameras().screenSize(); screen != screenBefore) {
        RecordedEvent e;
        e.frame = frame;
        e.kind = RecordedEvent::Kind::Screen;
        e.value = {screen, 0.0f};
        add(std::move(e));
    }
}

void RunRecorder::Drawing::render(engine::World& world) {
    const glm::vec2 before = world.cameras().screenSize();
    if (inner) inner->render(world);
    if (const glm::vec2 after = world.cameras().screenSize(); after != before) {
        RecordedEvent e;
        // Drawn between two steps, the change reaches the step that comes next: a replay
        // makes it at the end of the step before, as it would have been drawn inside it.
        e.frame = world.stepping() ? world.time().frameCount
                                   : std::max<std::int64_t>(world.time().frameCount - 1, 0);
        e.kind = RecordedEvent::Kind::ScreenAtDraw;
        e.value = {after, 0.0f};
        recorder->add(std::move(e));
    }
}

void RunRecorder::noteFocusLost(const engine::World& world) {
    RecordedEvent e;
    e.frame = world.time().frameCount;
    e.kind = RecordedEvent::Kind::FocusLost;
    add(std::move(e));
}

void RunRecorder::noteScriptEvent(const engine::World& world, const ScriptEvent& s) {
    RecordedEvent e;
    e.frame = world.time().frameCount;
    if (s.verb == ScriptEvent::Verb::Call) {
        e.kind = RecordedEvent::Kind::Call;
        e.name = s.name;
        e.operation = s.operation;
        e.arg = s.arg;
    } else if (s.verb == ScriptEvent::Verb::Scene) {
        e.kind = RecordedEvent::Kind::Scene;
        e.name = s.name;
        e.seed = s.seed;
    } else {
        return;  // the rest reach the game as input, and are kept as such
    }
    add(std::move(e));
}

const RunRecording& RunRecorder::finish(const engine::World& world) {
    // A run that ends before its first frame still gets an end frame of 1, not 0.
    recording_.endFrame = std::max<std::int64_t>(world.time().frameCount, 1);
    recording_.result = rideResult();
    return recording_;
}

std::string rideResult() {
    // Gives one compact line; bytes that are not valid UTF-8 are replaced, where the default
    // handler would throw and lose the result.
    return ride::rideDumpSection().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace app
