#pragma once
// Runs the game without window or sound device on a fixed step: the tool with which tests,
// benchmarks and people drive the game. Same seed, input and step give the same dump.
#include <optional>
#include <string>

namespace app {

struct HeadlessOptions {
    std::string scene;  // empty: the first scene
    std::optional<long long> frames;
    std::optional<double> seconds;  // unscaled
    double fps = 60;
    unsigned seed = 1;
    std::string inputFile;
    std::string dumpFile;
};

// Returns the process exit code: 0 after a complete run, 2 for bad input.
int runHeadless(const HeadlessOptions& options);

}  // namespace app
