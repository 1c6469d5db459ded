#pragma once

// Dates and times for dialogs and lists, durations, and schedules.
//
// Splitting, joining and comparing need no calls: see Timestamp::date(), time(), join() and the operators.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "velkrnl/calendar.h"
#include "velkrnl/international.h"

namespace tamrel {

/// A date that is not set gives an empty text.
TAMREL_API std::string TaUtil_FormatDate(CalendarDate date);
/// The date, a blank, and the time with its seconds. A time alone is Krnl_TimeFormat.
TAMREL_API std::string TaUtil_FormatDateTime(Timestamp moment);

/// For the text of an input field: as Krnl_DateParse and Krnl_TimeParse, but nothing else may follow.
TAMREL_API std::optional<CalendarDate> TaUtil_ParseDate(std::string_view text);
TAMREL_API std::optional<TimeOfDay> TaUtil_ParseTime(std::string_view text);

/// "hours", "hours:minutes", "hours:minutes:seconds" or "days:hours:minutes:seconds". Hours may exceed 23.
TAMREL_API std::optional<Duration> TaUtil_ParseDuration(std::string_view text);

/// The time from one moment to the other; zero when `to` is the earlier.
TAMREL_API Duration TaUtil_DateTimeDuration(Timestamp from, Timestamp to);

enum class TimeUnit : std::uint16_t { kHour = 0, kDay = 1, kWeek = 2, kMonth = 3 };

/// Moves by `count` units, back for a negative count. A day that the new month lacks becomes its last.
TAMREL_API Timestamp TaUtil_DateTimeStepForward(Timestamp moment, TimeUnit unit, int count = 1);

/// The start of the hour, day, week (Sunday) or month in which the moment lies.
TAMREL_API Timestamp TaUtil_DateTimeRound(Timestamp moment, TimeUnit unit);

/// How often a job runs, as the job queue stores it.
enum class Frequency : std::uint8_t {
    kOnce = 0,
    kAlways = 1,
    kHourly = 2,
    kDaily = 3,
    kWeekly = 4,
    kBiweekly = 5,  ///< every two weeks
    kMonthly = 6,
    kBimonthly = 7,  ///< every two months
    kQuarterly = 8,
    kSemiannually = 9,
    kAnnually = 10,
};

/// The first of `start`, `start` plus one period, plus two periods ... that is later than `last` (the last
/// completion; now when none is given). Months count from `start`, so the 31st returns after a shorter month.
/// A frequency without a period gives `start`.
TAMREL_API Timestamp TaUtil_NextOccurrence(Frequency frequency, Timestamp start,
                                           std::optional<Timestamp> last = std::nullopt);

}  // namespace tamrel
