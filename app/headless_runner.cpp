#include "app/headless_runner.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/input_script.h"
#include "app/store_setup.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "scenes/scene_catalog.h"

namespace app {

int runHeadless(const HeadlessOptions& o) {
    engine::World world;
    setUpGame(world);
    world.random().setSeed(o.seed);
    world.clock().fix(o.now);

    std::optional<InputScript> script;
    if (!o.inputFile.empty()) {
        ScriptError error;
        script = InputScript::load(o.inputFile, world.scenes(), error);
        if (!script) {
            std::cerr << "tiltride: " << error.message << "\n";
            return 2;
        }
        world.setInputSource(&*script);
    }
    if (!o.frames && !o.seconds && !(script && script->hasQuit())) {
        std::cerr << "tiltride: nothing ends the run: give --frames, --seconds or an input file "
                     "with a quit line\n";
        return 2;
    }
    const std::string scene = o.scene.empty() ? scenes::kFirstScene : o.scene;
    if (!world.scenes().find(scene)) {
        std::cerr << "tiltride: no scene named \"" << scene << "\"\n";
        return 2;
    }
    if (!openStore(world)) return 2;
    world.loadSceneNow(scene);

    const float dt = static_cast<float>(1.0 / o.fps);
    const long long maxFrames = o.frames    ? *o.frames
                                : o.seconds ? static_cast<long long>(*o.seconds * o.fps + 0.5)
                                            : -1;
    for (long long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        world.step(dt);
        if (script && script->failure()) {
            std::cerr << "tiltride: " << *script->failure() << "\n";
            return 2;
        }
        if ((script && script->quitReached()) || world.platform().quitRequested()) break;
    }

    if (!o.dumpFile.empty()) {
        std::ofstream out(o.dumpFile, std::ios::binary | std::ios::trunc);
        // Stored and downloaded texts need not be UTF-8: bad bytes become U+FFFD rather than
        // aborting the dump.
        out << world.dump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            << "\n";
        if (!out) {
            std::cerr << "tiltride: cannot write the dump to " << o.dumpFile << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace app
