// libFuzzer target: the run recording reader, with the game's scene list. Whatever the bytes,
// it either gives a recording that writes out and reads back the same, or an error naming a
// line, and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/run_recording.h"
#include "engine/scene.h"
#include "scenes/scene_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::SceneRegistry scenes = [] {
        engine::SceneRegistry r;
        scenes::registerAll(r);
        return r;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto recording = app::RunRecording::parse(text, "fuzz.rec", scenes, error);
    if (!recording) {
        if (error.rfind("fuzz.rec:", 0) != 0) std::abort();
        return 0;
    }
    const std::string written = recording->write();
    auto again = app::RunRecording::parse(written, "again.rec", scenes, error);
    if (!again || again->write() != written) std::abort();
    return 0;
}
