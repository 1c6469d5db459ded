#include "tautil/dates.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace tamrel {
namespace {

constexpr int kMonthsPerYear = 12;
constexpr std::int64_t kSecondsPerWeek = 7 * kSecondsPerDay;

struct Period {
    TimeUnit unit;
    int count;
};

std::optional<Period> periodOf(Frequency frequency) {
    switch (frequency) {
    case Frequency::kHourly: return Period{TimeUnit::kHour, 1};
    case Frequency::kDaily: return Period{TimeUnit::kDay, 1};
    case Frequency::kWeekly: return Period{TimeUnit::kWeek, 1};
    case Frequency::kBiweekly: return Period{TimeUnit::kWeek, 2};
    case Frequency::kMonthly: return Period{TimeUnit::kMonth, 1};
    case Frequency::kBimonthly: return Period{TimeUnit::kMonth, 2};
    case Frequency::kQuarterly: return Period{TimeUnit::kMonth, 3};
    case Frequency::kSemiannually: return Period{TimeUnit::kMonth, 6};
    case Frequency::kAnnually: return Period{TimeUnit::kMonth, kMonthsPerYear};
    default: return std::nullopt;
    }
}

// Not for months, whose lengths differ.
std::int64_t secondsIn(TimeUnit unit) {
    if (unit == TimeUnit::kHour) return kSecondsPerHour;
    return unit == TimeUnit::kDay ? kSecondsPerDay : kSecondsPerWeek;
}

std::int64_t secondsBetween(Timestamp from, Timestamp to) {
    return to.toDateTime().toSeconds() - from.toDateTime().toSeconds();
}

int monthNumberOf(Timestamp moment) {
    return (kYearByteBase + moment.year) * kMonthsPerYear + moment.month - 1;
}

template <typename Value>
std::optional<Value> parseWhole(std::optional<Value> (*parse)(std::string_view, std::string_view*),
                                std::string_view text) {
    const std::optional<Value> value = parse(text, &text);
    return trim(text).empty() ? value : std::nullopt;
}

}  // namespace

std::string TaUtil_FormatDate(CalendarDate date) {
    return date.isSet() ? Krnl_DateFormat(date) : "";
}

std::string TaUtil_FormatDateTime(Timestamp moment) {
    return moment.date().isSet() ? Krnl_DateFormat(moment.date()) + ' ' + Krnl_TimeFormat(moment.time()) : "";
}

std::optional<CalendarDate> TaUtil_ParseDate(std::string_view text) {
    return parseWhole(Krnl_DateParse, text);
}

std::optional<TimeOfDay> TaUtil_ParseTime(std::string_view text) {
    return parseWhole(Krnl_TimeParse, text);
}

std::optional<Duration> TaUtil_ParseDuration(std::string_view text) {
    constexpr std::array kUnits{kSecondsPerDay, kSecondsPerHour, kSecondsPerMinute, 1};
    const std::vector<std::string> fields = split(text, ':');
    if (fields.empty() || fields.size() > kUnits.size()) return std::nullopt;

    auto unit = kUnits.begin() + (fields.size() == kUnits.size() ? 0 : 1);
    std::int64_t seconds = 0;
    for (const std::string& field : fields) {
        const auto count = parseInteger(field);
        if (!count || *count < 0 || *count > INT32_MAX) return std::nullopt;
        seconds += *count * *unit++;
    }
    return Duration::fromSeconds(seconds);
}

Duration TaUtil_DateTimeDuration(Timestamp from, Timestamp to) {
    return Duration::fromSeconds(secondsBetween(from, to));
}

Timestamp TaUtil_DateTimeStepForward(Timestamp moment, TimeUnit unit, int count) {
    DateTime result = moment.toDateTime();
    if (unit != TimeUnit::kMonth) return Timestamp::from(result.plusSeconds(count * secondsIn(unit)));

    const int monthNumber = monthNumberOf(moment) + count;
    result.year = monthNumber / kMonthsPerYear;
    result.month = monthNumber % kMonthsPerYear + 1;
    result.day = std::min(result.day, daysInMonth(result.year, result.month));
    return Timestamp::from(result);
}

Timestamp TaUtil_DateTimeRound(Timestamp moment, TimeUnit unit) {
    moment.minute = moment.second = 0;
    if (unit != TimeUnit::kHour) moment.hour = 0;
    if (unit == TimeUnit::kMonth) moment.day = 1;
    if (unit != TimeUnit::kWeek) return moment;
    return TaUtil_DateTimeStepForward(moment, TimeUnit::kDay, -moment.toDateTime().dayOfWeek());
}

Timestamp TaUtil_NextOccurrence(Frequency frequency, Timestamp start, std::optional<Timestamp> last) {
    const Timestamp limit = last ? *last : Timestamp::now();
    const auto period = periodOf(frequency);
    if (!period || start > limit) return start;

    const auto unitsPassed = period->unit == TimeUnit::kMonth
                                 ? monthNumberOf(limit) - monthNumberOf(start)
                                 : secondsBetween(start, limit) / secondsIn(period->unit);
    const int units = static_cast<int>(unitsPassed) / period->count * period->count;
    const Timestamp candidate = TaUtil_DateTimeStepForward(start, period->unit, units);
    return candidate > limit ? candidate
                             : TaUtil_DateTimeStepForward(start, period->unit, units + period->count);
}

}  // namespace tamrel
