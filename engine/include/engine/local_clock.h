#pragma once
// The device's local date and time, to the second, and the text form it is stored in.
//
// The clock reads the desktop's local time by default. Tests and the headless runner fix it to
// a start instead, from which it moves on with the world's unscaled time, so that a scripted run
// stores the same stamps every time it is played.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Time;

// A calendar date and a time of day, as a wall clock shows it (no time zone).
struct LocalDateTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;

    // "MM/DD/YYYY HH:MM:SS", the 24-hour clock.
    std::string text() const;
    // Reads the form text() writes (one or two digits for every field but the year), or the
    // ISO form "YYYY-MM-DD HH:MM:SS" (or with a 'T'); spaces around are ignored. Anything else,
    // and any date that is not on the calendar, reads as nothing.
    static std::optional<LocalDateTime> parse(std::string_view text);
    // Seconds from 0001-01-01 00:00:00 on the proleptic Gregorian calendar. Wall-clock
    // arithmetic: a clock change for summer time is not taken out.
    std::int64_t secondsSinceYearOne() const;
    static LocalDateTime fromSecondsSinceYearOne(std::int64_t seconds);
    bool operator==(const LocalDateTime&) const = default;
};

// Hours from `from` to `to` (negative when `to` is earlier).
double hoursBetween(const LocalDateTime& from, const LocalDateTime& to);

class LocalClock {
public:
    explicit LocalClock(const Time& time) : time_(time) {}

    LocalDateTime now() const;
    // From now on the clock reads `start` at the world's present unscaled time and moves on
    // with it.
    void fix(const LocalDateTime& start);
    // Back to the desktop's clock.
    void useSystemClock() { fixed_.reset(); }
    bool isFixed() const { return fixed_.has_value(); }

private:
    struct Fixed {
        std::int64_t startSeconds;
        double unscaledAtStart;
    };
    const Time& time_;
    std::optional<Fixed> fixed_;
};

}  // namespace engine
