#pragma once
// Runs the game without window or sound device on a fixed step: the tool with which tests,
// benchmarks and people drive the game. Same seed, input and step give the same dump.
#include <optional>
#include <string>

#include "engine/local_clock.h"

namespace app {

struct HeadlessOptions {
    std::string scene;  // empty: the first scene
    std::optional<long long> frames;
    std::optional<double> seconds;  // unscaled
    double fps = 60;
    unsigned seed = 1;
    std::string inputFile;
    std::string dumpFile;
    // The local date and time at the start; it moves on with the run's unscaled time, so the
    // stamps a run stores are the same every time it is played.
    engine::LocalDateTime now{2026, 1, 1, 12, 0, 0};
    std::string recordFile;  // keep the run's seed, step and input in this file
    std::string replayFile;  // play a recorded run (its seed, step, scene and length)
    std::string adFill;      // the ad fill overrides given, kept with a recording
};

// Returns the process exit code: 0 after a complete run, 2 for bad input (a refused
// recording too), 1 for a replay that does not end as its recording did.
int runHeadless(const HeadlessOptions& options);

}  // namespace app
