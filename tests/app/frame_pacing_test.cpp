// The window loop's pace: a frame that only draws again waits for the display's next picture
// from its own start, so that a paused or slowed replay's pictures come evenly.
#include "app/frame_pacing.h"

#include <gtest/gtest.h>

using app::FramePacing;
using namespace std::chrono_literals;

TEST(FramePacing, AFrameThatOnlyDrawsEndsADisplayFrameAfterItsStartWhateverItsDrawingTook) {
    const FramePacing::Clock::time_point t0{};
    // Drawing took 1 ms or 6 ms: either frame ends at the same time after its start, so the
    // pictures come one display frame apart (not the drawing's time and a fixed wait after it).
    EXPECT_EQ(FramePacing::frameEnd(t0, true, {}), t0 + FramePacing::kDisplayFrame);
    EXPECT_NEAR(std::chrono::duration<double>(FramePacing::kDisplayFrame).count(), 1.0 / 60.0,
                1e-6);
    // A frame that stepped the game goes on at once; a cap holds every frame to its budget.
    EXPECT_EQ(FramePacing::frameEnd(t0, false, {}), t0);
    EXPECT_EQ(FramePacing::frameEnd(t0, false, 33ms), t0 + 33ms);
    EXPECT_EQ(FramePacing::frameEnd(t0, true, 33ms), t0 + 33ms);
    EXPECT_EQ(FramePacing::frameEnd(t0, true, 5ms), t0 + FramePacing::kDisplayFrame);
}
