#pragma once

// Dates, times and durations in the byte forms in which the suite stores them. All have alignment 1, so they
// can be members of stored records. A year byte is the year minus 1900: 1900 to 2155.

#include <compare>
#include <cstdint>
#include <tuple>

#include "base/bytes.h"
#include "base/clock.h"
#include "base/export.h"

namespace tamrel {

struct TAMREL_API CalendarDate {
    std::uint8_t month = 0;  ///< 1 to 12
    std::uint8_t day = 0;    ///< 1 to 31
    std::uint8_t year = 0;   ///< minus 1900

    /// All zero stands for "no date".
    bool isSet() const { return month != 0 || day != 0 || year != 0; }
    /// Whether the calendar has this day.
    bool isValid() const;

    friend bool operator==(CalendarDate, CalendarDate) = default;
    friend std::strong_ordering operator<=>(CalendarDate a, CalendarDate b) {
        return std::tie(a.year, a.month, a.day) <=> std::tie(b.year, b.month, b.day);
    }
};
static_assert(sizeof(CalendarDate) == 3);

struct TimeOfDay {
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    friend auto operator<=>(TimeOfDay, TimeOfDay) = default;
};
static_assert(sizeof(TimeOfDay) == 3);

/// A moment of local time. Note that the year comes first here and last in a CalendarDate. The schema layer's
/// date-time value is these six bytes followed by two zeros.
struct TAMREL_API Timestamp {
    std::uint8_t year = 0;
    std::uint8_t month = 0;
    std::uint8_t day = 0;
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;

    /// By the platform's clock, which tests can set.
    static Timestamp now();

    static constexpr Timestamp join(CalendarDate date, TimeOfDay time) {
        return {date.year, date.month, date.day, time.hour, time.minute, time.second};
    }
    constexpr CalendarDate date() const { return {month, day, year}; }
    constexpr TimeOfDay time() const { return {hour, minute, second}; }

    DateTime toDateTime() const { return {kYearByteBase + year, month, day, hour, minute, second}; }
    /// Stops at the first and the last moment that can be stored.
    static Timestamp from(const DateTime& moment);

    friend auto operator<=>(const Timestamp&, const Timestamp&) = default;
};
static_assert(sizeof(Timestamp) == 6);

struct TAMREL_API Duration {
    Le16 days;
    std::uint8_t hours = 0;
    std::uint8_t minutes = 0;
    std::uint8_t seconds = 0;

    std::int64_t toSeconds() const;
    /// A negative count gives zero, one beyond 65535 days the longest duration.
    static Duration fromSeconds(std::int64_t seconds);

    friend bool operator==(const Duration&, const Duration&) = default;
};
static_assert(sizeof(Duration) == 5);

}  // namespace tamrel
