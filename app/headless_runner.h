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
};

// Returns the process exit code: 0 after a complete run, 2 for bad input.
int runHeadless(const HeadlessOptions& options);

}  // namespace app
