#pragma once
// Checks for programmer mistakes: calls the engine's rules forbid, such as stepping a world
// from inside its own step or reading through an empty handle. They stay on in every build,
// Release too. Bad outside data (a file, a document, an HTTP answer, a scene value) is never
// asserted: it is logged with its place and handled where it is read.
//
//   TILTRIDE_ASSERT(!stepping_, "World::step called from inside the same world's step");

namespace engine {

struct AssertionFailure {
    const char* condition;  // the checked expression, as written
    const char* message;    // what went wrong, for the person reading the log
    const char* file;
    int line;
};

// Called on a failed check. The default one writes "Assertion failed: ..." with the place and
// the message to the log and to stderr, then aborts. Tests put in one that throws, to check
// that a mistake is caught without ending the test program; if a handler returns, the
// program still aborts.
using AssertHandler = void (*)(const AssertionFailure& failure);

// Returns the handler it replaces; nullptr puts the default back.
AssertHandler setAssertHandler(AssertHandler handler);
void defaultAssertHandler(const AssertionFailure& failure);

[[noreturn]] void assertFailed(const char* condition, const char* message, const char* file,
                               int line);

}  // namespace engine

#define TILTRIDE_ASSERT(condition, message) \
    ((condition) ? static_cast<void>(0)     \
                 : ::engine::assertFailed(#condition, message, __FILE__, __LINE__))
