#include <gtest/gtest.h>

#include "engine/world.h"

TEST(World, Starts) {
    engine::World w;
    w.step(1.0f / 60);
    EXPECT_EQ(w.time().frameCount, 1);
}
