// The automatic render scale: down a step at a time while frames are too slow for the frame
// rate aimed at, up again once they are quick, never past the player's scale nor below half.
#include <gtest/gtest.h>

#include "app/render_scale_governor.h"

#include <limits>

namespace {

// Half a second of frames of `workMs` at a 60 Hz budget.
float halfASecond(app::RenderScaleGovernor& g, double workMs, float chosen = 1.0f) {
    float s = g.scale();
    for (int i = 0; i < 30; ++i) s = g.afterFrame(workMs, 1000.0 / 60.0, chosen);
    return s;
}

TEST(RenderScaleGovernor, LowersTheScaleWhileSlowAndGivesItBackWhenQuick) {
    app::RenderScaleGovernor g;
    g.reset(1.0f);
    EXPECT_FLOAT_EQ(halfASecond(g, 10.0), 1.0f) << "comfortably within the budget";
    EXPECT_FLOAT_EQ(halfASecond(g, 16.0), 0.95f) << "one step at a time";
    EXPECT_FLOAT_EQ(halfASecond(g, 16.0), 0.9f);
    for (int i = 0; i < 20; ++i) halfASecond(g, 40.0);
    EXPECT_FLOAT_EQ(g.scale(), 0.5f) << "never below half";
    EXPECT_FLOAT_EQ(halfASecond(g, 12.0), 0.5f) << "between the two marks it stays";
    EXPECT_FLOAT_EQ(halfASecond(g, 5.0), 0.55f);
    for (int i = 0; i < 20; ++i) halfASecond(g, 5.0, 0.75f);
    EXPECT_FLOAT_EQ(g.scale(), 0.75f) << "never above the player's scale";
    EXPECT_FLOAT_EQ(halfASecond(g, 5.0, 0.6f), 0.6f) << "a lower choice holds at once";
}

TEST(RenderScaleGovernor, BadFiguresChangeNothing) {
    app::RenderScaleGovernor g;
    g.reset(1.0f);
    for (double bad :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_FLOAT_EQ(halfASecond(g, bad), 1.0f);
    EXPECT_FLOAT_EQ(g.afterFrame(30.0, 0.0, 1.0f), 1.0f) << "no budget";
}

}  // namespace
