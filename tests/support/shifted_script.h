#pragma once
// An input script written with times from now: each "T VERB ARGS" line moved on by `now`
// seconds, the run's unscaled time, as the script reader counts from the run's start.
#include <sstream>
#include <string>

namespace testing_support {

inline std::string shiftedScript(const std::string& text, double now) {
    std::istringstream lines(text);
    std::string line, shifted;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        double at = 0;
        std::string rest;
        words >> at;
        std::getline(words, rest);
        shifted += std::to_string(now + at) + rest + "\n";
    }
    return shifted;
}

}  // namespace testing_support
