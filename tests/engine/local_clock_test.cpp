// The local clock's stored form: what it writes reads back to the same second, damaged texts
// read as nothing, and a fixed clock moves on with unscaled time only.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/local_clock.h"
#include "engine/world.h"

using engine::LocalDateTime;

// Checks the calendar arithmetic and text form of LocalDateTime, then the clock that a World
// carries. A date, its text and its count of seconds are three forms of one value, so the cases
// send a value out through text() or secondsSinceYearOne(), bring it back through parse() or
// fromSecondsSinceYearOne() and compare it with the start. The last case drives the clock through
// a World's frame loop, because the clock gets its elapsed time from there.
TEST(LocalDateTime, ReadsWhatItWritesAndTheIsoFormToTheSecond) {
    const LocalDateTime t{2026, 2, 28, 23, 5, 9};
    EXPECT_EQ(t.text(), "02/28/2026 23:05:09");
    EXPECT_EQ(LocalDateTime::parse(t.text()), t);
    EXPECT_EQ(LocalDateTime::parse(" 2/28/2026  23:5:9\n"), t);
    EXPECT_EQ(LocalDateTime::parse("2026-02-28T23:05:09"), t);
    EXPECT_EQ(LocalDateTime::parse("2026-02-28 23:05:09"), t);
}

TEST(LocalDateTime, DamagedOrOffCalendarTextsReadAsNothing) {
    for (const char* text :
         {"", "   ", "garbage", "02/28/2026", "02/28/2026 23:05", "13/01/2026 00:00:00",
          "02/29/2025 00:00:00", "02/30/2024 10:00:00", "01/01/2026 24:00:00",
          "01/01/2026 10:60:00", "01/01/26 10:00:00", "01/01/2026 10:00:00 PM",
          "01/01/0000 10:00:00", "99999999999/01/2026 10:00:00", "01/01/2026 10:00:00\x01",
          "-1/01/2026 10:00:00"})
        EXPECT_EQ(LocalDateTime::parse(text), std::nullopt) << '"' << text << '"';
    EXPECT_TRUE(LocalDateTime::parse("02/29/2024 00:00:00"));  // a leap day
}

TEST(LocalDateTime, HoursBetweenCountWallClockTimeAcrossMonthsYearsAndLeapDays) {
    struct Case {
        LocalDateTime from, to;
        double hours;
    };
    const Case cases[] = {
        {{2026, 1, 1, 10, 0, 0}, {2026, 1, 1, 14, 30, 0}, 4.5},
        {{2025, 12, 31, 23, 0, 0}, {2026, 1, 1, 1, 0, 0}, 2.0},
        {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 48.0},
        {{2026, 1, 1, 10, 0, 0}, {2026, 1, 1, 9, 0, 0}, -1.0},
        {{1, 1, 1, 0, 0, 0}, {1, 1, 2, 0, 0, 0}, 24.0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(engine::hoursBetween(c.from, c.to), c.hours) << c.from.text();
        // The round trip through the second count uses the later date, so the cases also cover 1
        // March of a leap year and the first days of the calendar.
        EXPECT_EQ(LocalDateTime::fromSecondsSinceYearOne(c.to.secondsSinceYearOne()), c.to);
    }
    EXPECT_EQ(LocalDateTime{}.secondsSinceYearOne(), 0);
}

TEST(LocalClock, AFixedClockMovesOnWithUnscaledTimeNotGameTime) {
    engine::World world;
    world.runFrames(30, 1.0f / 60.0f);
    world.clock().fix({2026, 12, 31, 23, 59, 59});
    world.setTimeScale(0);
    // With the time scale at 0, only unscaled time can move the clock: 23:59:59 plus 2 seconds
    // crosses midnight and the year's end to 00:00:01.
    world.advanceSeconds(2.5);  // whole seconds only: 2 of them
    EXPECT_EQ(world.clock().now(), (LocalDateTime{2027, 1, 1, 0, 0, 1}));
    world.clock().useSystemClock();
    EXPECT_FALSE(world.clock().isFixed());
    EXPECT_GE(world.clock().now().year, 2024);
}
