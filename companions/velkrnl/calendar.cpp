#include "velkrnl/calendar.h"

#include <algorithm>

namespace tamrel {
namespace {

constexpr DateTime kFirstStorable{kYearByteBase, 1, 1, 0, 0, 0};
constexpr DateTime kLastStorable{kYearByteBase + UINT8_MAX, 12, 31, 23, 59, 59};
constexpr std::int64_t kLongestDuration = std::int64_t{UINT16_MAX + 1} * kSecondsPerDay - 1;

std::uint8_t byteOf(std::int64_t value) {
    return static_cast<std::uint8_t>(value);
}

}  // namespace

bool CalendarDate::isValid() const {
    return day >= 1 && day <= daysInMonth(kYearByteBase + year, month);
}

Timestamp Timestamp::now() {
    return from(Clock::localNow());
}

Timestamp Timestamp::from(const DateTime& moment) {
    const DateTime t = std::clamp(moment, kFirstStorable, kLastStorable);
    return {byteOf(t.year - kYearByteBase),
            byteOf(t.month),
            byteOf(t.day),
            byteOf(t.hour),
            byteOf(t.minute),
            byteOf(t.second)};
}

std::int64_t Duration::toSeconds() const {
    return std::int64_t{days} * kSecondsPerDay + hours * kSecondsPerHour + minutes * kSecondsPerMinute +
           seconds;
}

Duration Duration::fromSeconds(std::int64_t seconds) {
    const auto total = std::clamp<std::int64_t>(seconds, 0, kLongestDuration);
    return {static_cast<std::uint16_t>(total / kSecondsPerDay),
            byteOf(total % kSecondsPerDay / kSecondsPerHour),
            byteOf(total % kSecondsPerHour / kSecondsPerMinute), byteOf(total % kSecondsPerMinute)};
}

}  // namespace tamrel
