#pragma once
// Window tests run under a virtual X server (Xvfb, with Mesa's software OpenGL), in a child
// copy of this test program started through
//   xvfb-run -a -s "-screen 0 1280x720x24 -noreset" <this program>
//   --gtest_filter=XvfbChild.DISABLED_...
// with SDL_AUDIODRIVER=dummy and a fresh data folder. An XVFB_TEST's body runs in that child;
// the test of the same name in the parent starts it and reports its result. Without xvfb-run,
// or when the X server cannot start, the parent test is skipped with the reason.
#include <gtest/gtest.h>

#include <string>

namespace testing_support {

// The ASAN_OPTIONS for a process that opens a window: as given, without leak detection. The
// system's GL driver and SDL's D-Bus connection keep memory to the end of the process (the
// driver's allocations come from a module unloaded at exit, which no suppression can name);
// the sanitizers' other checks stay on.
std::string windowAsanOptions();

// Where xvfb-run -a starts looking for a free X server number, different for each test process.
std::string xvfbServerNumber();

// Runs one child test under xvfb-run; fails the calling test with the child's output when the
// child fails, skips it when no X server can be had.
void runUnderXvfb(const std::string& childTest);

// The child's side: skips when there is no display (the child was run by hand).
class XvfbChild : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace testing_support

using XvfbChild = testing_support::XvfbChild;

#define XVFB_TEST(Suite, Name)                                                   \
    TEST(Suite, Name) {                                                          \
        ::testing_support::runUnderXvfb("XvfbChild.DISABLED_" #Suite "_" #Name); \
    }                                                                            \
    TEST_F(XvfbChild, DISABLED_##Suite##_##Name)
