/*
 * Converts calendar date-times to and from seconds counted from 0001-01-01, reads and prints them
 * as text, and tells the current time. The parser tries a month-first form, then a year-first one,
 * and checks the result against the calendar. The clock reads the system's local time until fix is
 * called; from then on it adds the unscaled time passed to the given start. The seconds carry no
 * time zone, so differences are plain calendar differences.
 */
#include "engine/local_clock.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/time.h"

namespace engine {
namespace {

bool isLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(std::int64_t year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Days from 0001-01-01 to the date (Howard Hinnant's days-from-civil, shifted to year one).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years start in March here, so January and February belong to the year before and a leap day
    // comes last.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306. For
    // 0001-01-01 the era and year are 0, and 306 - 719468 + 719162 = 0, the start of the count.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    constexpr std::int64_t kYearOne = 719162;  // 0001-01-01 counted from 1970-01-01, negated
    return era * 146097 + doe - 719468 + kYearOne;
}

// Reads a run of 1..maxDigits digits; false when there is none or it is longer.
bool number(std::string_view& s, int maxDigits, int minDigits, int& out) {
    int digits = 0;
    long value = 0;
    while (digits < static_cast<int>(s.size()) && s[digits] >= '0' && s[digits] <= '9') {
        // A run that is too long fails as a whole instead of being split: with maxDigits 2, "123"
        // is refused. On failure s and out stay untouched.
        if (++digits > maxDigits) return false;
        value = value * 10 + (s[digits - 1] - '0');
    }
    if (digits < minDigits) return false;
    s.remove_prefix(digits);
    out = static_cast<int>(value);
    return true;
}

bool literal(std::string_view& s, char c) {
    if (s.empty() || s.front() != c) return false;
    s.remove_prefix(1);
    return true;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool readClock(std::string_view& s, LocalDateTime& t) {
    return number(s, 2, 1, t.hour) && literal(s, ':') && number(s, 2, 1, t.minute) &&
           literal(s, ':') && number(s, 2, 1, t.second);
}

bool onCalendar(const LocalDateTime& t) {
    // The month is checked before daysInMonth, which uses it as an array index.
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

}  // namespace

std::string LocalDateTime::text() const {
    char out[40];
    std::snprintf(out, sizeof out, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour, minute,
                  second);
    return out;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
    std::string_view s = trimmed(text);
    LocalDateTime t;
    // The first attempt eats a copy, so the second can start again from s.
    std::string_view us = s;
    bool ok = number(us, 2, 1, t.month) && literal(us, '/') && number(us, 2, 1, t.day) &&
              literal(us, '/') && number(us, 4, 4, t.year) && literal(us, ' ');
    if (ok) {
        while (literal(us, ' ')) {
        }
        ok = readClock(us, t) && us.empty();
    }
    if (!ok) {
        std::string_view iso = s;
        // The failed attempt may have filled some fields already.
        t = {};
        ok = number(iso, 4, 4, t.year) && literal(iso, '-') && number(iso, 2, 2, t.month) &&
             literal(iso, '-') && number(iso, 2, 2, t.day) &&
             (literal(iso, ' ') || literal(iso, 'T')) && readClock(iso, t) && iso.empty();
    }
    if (!ok || !onCalendar(t)) return std::nullopt;
    return t;
}

std::int64_t LocalDateTime::secondsSinceYearOne() const {
    return daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::fromSecondsSinceYearOne(std::int64_t seconds) {
    // Rounds down, so that rest is never negative: -1 second gives day -1 and rest 86399, which is
    // 23:59:59 of the day before.
    std::int64_t days = seconds >= 0 ? seconds / 86400 : (seconds - 86399) / 86400;
    std::int64_t rest = seconds - days * 86400;
    // Civil-from-days, counted from 1970-03-01 as the algorithm wants.
    const std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096, this is
    // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give year 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based year: mp 10 is January, which belongs to the next calendar year.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest % 3600 / 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

double hoursBetween(const LocalDateTime& from, const LocalDateTime& to) {
    return static_cast<double>(to.secondsSinceYearOne() - from.secondsSinceYearOne()) / 3600.0;
}

LocalDateTime LocalClock::now() const {
    if (fixed_) {
        // Only whole seconds count: 1.9 passed moves the clock on by 1.
        const double passed = std::floor(time_.unscaledTime - fixed_->unscaledAtStart);
        return LocalDateTime::fromSecondsSinceYearOne(fixed_->startSeconds +
                                                      static_cast<std::int64_t>(passed));
    }
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    LocalDateTime out;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as its minute's last
    return out;
}

void LocalClock::fix(const LocalDateTime& start) {
    // Calling this again restarts the count from the new start.
    fixed_ = Fixed{start.secondsSinceYearOne(), time_.unscaledTime};
}

}  // namespace engine
