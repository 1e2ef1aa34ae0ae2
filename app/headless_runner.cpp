/*
 * Sets up a world, chooses where its input comes from, then steps it without a window until
 * something ends the run. Input comes from a script, a replayed recording or nowhere, and a
 * recorder can be put in front of either. Seed, clock, store and recorder are ready before the
 * first scene loads, since loading it is already part of the run. After the loop the recording is
 * saved first, then the dump, and last a replay is compared with its recording.
 */
#include "app/headless_runner.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/game_setup.h"
#include "app/input_script.h"
#include "app/run_recorder.h"
#include "app/run_replayer.h"
#include "app/store_setup.h"
#include "engine/private_file.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "engine/world.h"
#include "scenes/scene_catalog.h"

namespace app {

int runHeadless(const HeadlessOptions& o) {
    engine::World world;
    setUpGame(world);
    // Set before any scene exists, so whatever draws a number or reads the date while starting
    // already gets the fixed values.
    world.random().setSeed(o.seed);
    world.clock().fix(o.now);

    std::optional<RunReplayer> replayer;
    if (!o.replayFile.empty()) {
        std::string error;
        if (!RunReplayer::open(o.replayFile, world, replayer, error)) {
            std::cerr << "tiltride: " << error << "\n";
            return 2;
        }
        world.setInputSource(&*replayer);
        world.setRenderer(replayer->drawingThrough(nullptr));
    }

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
    // A replay ends at its recorded frame. Otherwise a limit or a quit line is required, because
    // the loop below has no bound of its own.
    if (!replayer && !o.frames && !o.seconds && !(script && script->hasQuit())) {
        std::cerr << "tiltride: nothing ends the run: give --frames, --seconds or an input file "
                     "with a quit line\n";
        return 2;
    }
    const std::string scene = replayer          ? replayer->recording().scene
                              : o.scene.empty() ? scenes::kFirstScene
                                                : o.scene;
    if (!world.scenes().find(scene)) {
        std::cerr << "tiltride: no scene named \"" << scene << "\"\n";
        return 2;
    }
    // A replay does not open the player's store here.
    if (!replayer && !openStore(world)) return 2;

    std::optional<RunRecorder> recorder;
    if (!o.recordFile.empty()) {
        // The casts give the branches one pointer type. Null means that there is no input to pass
        // on.
        recorder.emplace(replayer ? static_cast<engine::InputSource*>(&*replayer)
                         : script ? static_cast<engine::InputSource*>(&*script)
                                  : nullptr);
        const double fps = replayer ? replayer->recording().fps : o.fps;
        const std::uint32_t seed = replayer ? replayer->recording().seed : o.seed;
        // Begun before the first scene loads, with a replay's own seed, step and ad fill, so that
        // recording a replay describes the run being replayed.
        recorder->begin(world, seed, fps, scene,
                        replayer ? replayer->recording().adFill : o.adFill);
        if (script)
            script->setAppliedWatcher(
                [&](const ScriptEvent& e) { recorder->noteScriptEvent(world, e); });
        // The recorder takes the place of the source set above, which it was given to read from;
        // likewise it draws through the replay's renderer if there is one.
        world.setInputSource(&*recorder);
        world.setRenderer(
            recorder->drawingThrough(replayer ? replayer->drawingThrough(nullptr) : nullptr));
    }
    world.loadSceneNow(scene);

    const float dt = replayer ? replayer->step() : static_cast<float>(1.0 / o.fps);
    // Frames win over seconds. Adding 0.5 rounds to the nearest frame: 0.33 seconds at 60 a second
    // is 19.8, so 20 frames. The -1 leaves the end to a quit.
    const long long maxFrames = replayer    ? replayer->recording().endFrame
                                : o.frames  ? *o.frames
                                : o.seconds ? static_cast<long long>(*o.seconds * o.fps + 0.5)
                                            : -1;
    // A long replay says how far it has come now and then, so that it is not taken for a hang.
    using Clock = std::chrono::steady_clock;
    constexpr auto kProgressEvery = std::chrono::seconds(5);
    Clock::time_point nextProgress = Clock::now() + kProgressEvery;
    for (long long frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        world.step(dt);
        // The mask lets the clock be read only once in 1024 frames, so the lines come at least
        // five seconds apart and cost the replay next to nothing.
        if (replayer && (frame & 1023) == 0 && Clock::now() >= nextProgress) {
            nextProgress = Clock::now() + kProgressEvery;
            std::cerr << "replay: frame " << frame << " of " << maxFrames << " ("
                      << (100 * frame / maxFrames) << "%)\n";
        }
        // Failures are looked at before the quit, so a script that fails returns 2 and writes
        // neither recording nor dump.
        if (script && script->failure()) {
            std::cerr << "tiltride: " << *script->failure() << "\n";
            return 2;
        }
        if (replayer && replayer->failure()) {
            std::cerr << "tiltride: " << o.replayFile << ": " << *replayer->failure() << "\n";
            return 2;
        }
        // Leaves the loop rather than the function: a run that quits is complete and is still
        // saved and dumped.
        if ((script && script->quitReached()) || world.platform().quitRequested()) break;
    }

    // The renderer came from the replayer or the recorder, which as later locals are destroyed
    // before the world.
    world.setRenderer(nullptr);
    if (recorder) {
        std::string error;
        if (!recorder->finish(world).save(o.recordFile, error, engine::Links::Follow)) {
            std::cerr << "tiltride: " << error << "\n";
            return 2;
        }
    }
    if (!o.dumpFile.empty()) {
        // Stored and downloaded texts need not be UTF-8: bad bytes become U+FFFD rather than
        // aborting the dump.
        std::string error;
        if (!engine::PrivateFile::write(
                o.dumpFile,
                world.dump().dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) +
                    "\n",
                error, engine::Links::Follow)) {
            std::cerr << "tiltride: cannot write the dump: " << error << "\n";
            return 2;
        }
    }
    if (replayer) {
        // Compared after the dump is written, so a replay that differs still leaves its dump to
        // look into.
        if (auto differs = replayer->mismatch()) {
            std::cerr << "tiltride: the replay of " << o.replayFile
                      << " differs from the recorded run: " << *differs << "\n";
            return 1;
        }
        std::cout << "replay: as recorded, " << RunReplayer::figures() << "\n";
    }
    return 0;
}

}  // namespace app
