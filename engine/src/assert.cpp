#include "engine/assert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/log.h"

namespace engine {
namespace {
std::atomic<AssertHandler> handler{nullptr};
}  // namespace

AssertHandler setAssertHandler(AssertHandler h) {
    return handler.exchange(h);
}

void defaultAssertHandler(const AssertionFailure& f) {
    const std::string line = std::string("Assertion failed: ") + f.condition + " (" + f.message +
                             ") at " + f.file + ":" + std::to_string(f.line);
    // The log may be a file the person reading it has open; stderr is where a crash is looked
    // for first.
    Log::write(line);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    std::abort();
}

void assertFailed(const char* condition, const char* message, const char* file, int line) {
    const AssertionFailure failure{condition, message, file, line};
    if (AssertHandler h = handler.load())
        h(failure);
    else
        defaultAssertHandler(failure);
    // A handler that returned has no way to go on from here.
    std::abort();
}

}  // namespace engine
