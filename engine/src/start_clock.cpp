/*
 * Measures how long the process has run and remembers when the first frame was presented.
 * framePresented takes both readings on its first call and then sets the flag with release order;
 * the getters load it with acquire order, so a reader that sees the flag also sees the readings.
 */
#include "engine/start_clock.h"

#include <time.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>

namespace engine {

namespace {

std::atomic<bool> presented{false};
double presentedMs = -1;
double presentedMonotonic = 0;

}  // namespace

double StartClock::msSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string field;
    // The command name (2nd field) is in parentheses and may hold spaces: skip past it.
    std::getline(stat, field, ')');
    // Discards fields 3 to 21, which leaves field 22, the start time in clock ticks since boot, to
    // be read next.
    for (int i = 3; i <= 21 && stat >> field;) ++i;
    unsigned long long startTicks = 0;
    timespec now{};
    if (!(stat >> startTicks) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - startTicks / ticks) * 1000.0;
}

double StartClock::monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

void StartClock::framePresented() {
    if (presented.load(std::memory_order_acquire)) return;
    presentedMonotonic = monotonicSeconds();
    presentedMs = msSinceProcessStart();
    presented.store(true, std::memory_order_release);
}

std::optional<double> StartClock::firstFramePresentedMs() {
    // A failed measurement was stored as -1 and comes out as no value.
    if (!presented.load(std::memory_order_acquire) || presentedMs < 0) return std::nullopt;
    return presentedMs;
}

std::optional<double> StartClock::firstFramePresentedMonotonic() {
    if (!presented.load(std::memory_order_acquire)) return std::nullopt;
    return presentedMonotonic;
}

}  // namespace engine
