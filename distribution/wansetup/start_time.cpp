/*
 * Decides whether a job's start time has just passed, first with the library's parser and, where
 * that fails, with a lenient one that looks for digits, a colon and an "a" or "p".
 */
#include "start_time.h"

#include <optional>

#include "base/text.h"
#include "tautil/dates.h"

namespace tamrel::wansetup {
namespace {

constexpr int kNoon = 12;
constexpr int kHours = 24;
constexpr int kMinutes = 60;

/// For a time that was written by hand, or on a workstation with other international settings.
std::optional<TimeOfDay> parseLeniently(std::string_view text) {
    const std::size_t firstDigit = text.find_first_of("0123456789");
    if (firstDigit == text.npos) return std::nullopt;
    text.remove_prefix(firstDigit);

    // "at 9 p.m." has lost its "at " by now, so that "a" does not count: 9 becomes 21. 12 with a
    // "p" stays 12, and so does 13 in "13:05p"; 12 with an "a" becomes 0.
    int hour = leadingInteger(text.substr(0, 2));
    if (text.find_first_of("pP") != text.npos)
        hour += hour >= 1 && hour < kNoon ? kNoon : 0;
    else if (text.find_first_of("aA") != text.npos && hour == kNoon)
        hour = 0;
    const std::size_t colon = text.find(':');
    const int minute = colon == text.npos ? 0 : leadingInteger(text.substr(colon + 1, 2));
    if (hour >= kHours || minute < 0 || minute >= kMinutes) return std::nullopt;
    return TimeOfDay{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute)};
}

int minuteOfDay(TimeOfDay time) {
    return time.hour * kMinutes + time.minute;
}

}  // namespace

bool isDue(std::string_view time, TimeOfDay now) {
    std::optional<TimeOfDay> start = TaUtil_ParseTime(time);
    if (!start) start = parseLeniently(time);
    if (!start) return false;
    constexpr int kDay = kHours * kMinutes;
    // Adding a day keeps the remainder from being negative past midnight: 23:45 seen at 0:44 gives
    // 44 - 1425 + 1440 = 59, which is due, and at 0:45 it gives 60, which is not.
    const int late = (minuteOfDay(now) - minuteOfDay(*start) + kDay) % kDay;
    return late >= 1 && late < kMinutes;
}

}  // namespace tamrel::wansetup
