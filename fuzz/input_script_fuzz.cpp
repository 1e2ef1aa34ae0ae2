// libFuzzer target: the headless runner's input script parser, with the game's scene list.
// Whatever the bytes, it either gives events or an error naming a line, and never crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/input_script.h"
#include "engine/scene.h"
#include "scenes/scene_catalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const engine::SceneRegistry scenes = [] {
        engine::SceneRegistry r;
        scenes::registerAll(r);
        return r;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    app::ScriptError error;
    std::optional<app::InputScript> script =
        app::InputScript::parse(text, "fuzz.txt", scenes, error);
    if (!script && error.message.rfind("fuzz.txt:", 0) != 0) std::abort();
    (void)app::parseArg(text);
    return 0;
}
