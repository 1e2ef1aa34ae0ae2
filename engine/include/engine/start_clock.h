#pragma once
// The moments of a start-up: how long after the process began its first frame was presented.
// The window loop marks each presented frame; start-up figures (the log, frame statistics,
// benchmarks) read the first one from here.
#include <optional>

namespace engine {

class StartClock {
public:
    // Milliseconds since the process started, as the kernel tells it (to a hundredth of a
    // second); negative where it cannot be told.
    static double msSinceProcessStart();
    // CLOCK_MONOTONIC now, in seconds: the clock another process (a benchmark that started this
    // one) can compare with its own readings.
    static double monotonicSeconds();

    // Called after every presented frame; only the first call records anything.
    static void framePresented();
    // The first presented frame: milliseconds after the process started, and CLOCK_MONOTONIC
    // seconds at that moment; none before it.
    static std::optional<double> firstFramePresentedMs();
    static std::optional<double> firstFramePresentedMonotonic();
};

}  // namespace engine
