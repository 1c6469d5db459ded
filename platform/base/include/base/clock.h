#pragma once

// The suite's one clock. Nothing else asks the host for the time.

#include <compare>
#include <cstdint>
#include <optional>

#include "base/export.h"

namespace tamrel {

/// Seconds since 1970 began in UTC.
using UnixTime = std::int64_t;

/// A date and time as a calendar and a wall clock show them.
struct TAMREL_API DateTime {
    int year = 1970;  ///< In full. A stored year byte is this minus kYearByteBase.
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool isValid() const;
    /// 0 is Sunday.
    int dayOfWeek() const;

    /// Seconds since 1970 on a calendar without time zones, for sums and differences. Days, hours,
    /// minutes and seconds beyond their ranges carry over, and so do months.
    std::int64_t toSeconds() const;
    static DateTime fromSeconds(std::int64_t seconds);
    DateTime plusSeconds(std::int64_t seconds) const { return fromSeconds(toSeconds() + seconds); }

    auto operator<=>(const DateTime&) const = default;
};

constexpr int kYearByteBase = 1900;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr int kSecondsPerDay = 24 * kSecondsPerHour;

/// 0 for a month that is not 1 to 12.
TAMREL_API int daysInMonth(int year, int month);

TAMREL_API DateTime toLocalTime(UnixTime time);
TAMREL_API UnixTime fromLocalTime(const DateTime& local);

/// A local time in the two words of a DOS directory entry: 1980 to 2107, in steps of two seconds.
struct TAMREL_API DosTime {
    std::uint16_t date = 0;
    std::uint16_t time = 0;

    /// A time outside the range becomes the nearest inside.
    static DosTime from(const DateTime& local);
    DateTime toDateTime() const;

    auto operator<=>(const DosTime&) const = default;
};

/// The time of day. A test stops it with set() and moves it by hand (see testing/test_clock.h); a stopped
/// clock is shared with the programs that the test starts, through the file that TAMREL_CLOCK names.
class TAMREL_API Clock {
public:
    static UnixTime now();
    static DateTime localNow() { return toLocalTime(now()); }
    /// Milliseconds from some fixed moment, for timers and intervals. It follows a stopped clock.
    static std::int64_t ticks();
    /// Lets so much time pass. A stopped clock is moved on instead, at once.
    static void sleep(std::int64_t milliseconds);

    static bool isStopped();
    static void set(UnixTime time);
    /// Moves a stopped clock.
    static void advance(std::int64_t milliseconds);
    /// Back to the host's time.
    static void release();
};

/// Paces the retries of a wait for another process: sleeps from 50 microseconds, rising to a few
/// milliseconds. It runs on real time even when the clock is stopped, because the other process does.
class TAMREL_API Backoff {
public:
    explicit Backoff(std::int64_t limitMilliseconds);

    /// Sleeps and answers true, or answers false when the limit has passed.
    bool wait();

private:
    std::int64_t deadline_;
    std::int64_t pause_;
};

/// Real time, whatever the clock says: for waits on other processes and for measuring.
TAMREL_API std::int64_t realMicroseconds();
TAMREL_API void sleepRealMicroseconds(std::int64_t microseconds);

}  // namespace tamrel
