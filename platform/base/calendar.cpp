#include <algorithm>
#include <chrono>
#include <ctime>

#include "base/clock.h"

namespace tamrel {
namespace {

constexpr int kDosFirstYear = 1980;
constexpr DateTime kEarliestDosTime{kDosFirstYear, 1, 1};
constexpr DateTime kLatestDosTime{2107, 12, 31, 23, 59, 58};

std::tm toHost(const DateTime& time) {
    return {.tm_sec = time.second,
            .tm_min = time.minute,
            .tm_hour = time.hour,
            .tm_mday = time.day,
            .tm_mon = time.month - 1,
            .tm_year = time.year - kYearByteBase,
            .tm_isdst = -1};
}

DateTime fromHost(const std::tm& time) {
    return {
        time.tm_year + kYearByteBase, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec};
}

std::tm splitUtc(std::time_t seconds) {
    std::tm time{};
    gmtime_r(&seconds, &time);
    return time;
}

}  // namespace

int daysInMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    const auto lastDay = std::chrono::year(year) / month / std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(lastDay.day()));
}

bool DateTime::isValid() const {
    return day >= 1 && day <= daysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 &&
           minute < 60 && second >= 0 && second < 60;
}

int DateTime::dayOfWeek() const {
    return splitUtc(toSeconds()).tm_wday;
}

std::int64_t DateTime::toSeconds() const {
    std::tm time = toHost(*this);
    time.tm_isdst = 0;
    return timegm(&time);
}

DateTime DateTime::fromSeconds(std::int64_t seconds) {
    return fromHost(splitUtc(seconds));
}

DateTime toLocalTime(UnixTime time) {
    const std::time_t seconds = time;
    std::tm local{};
    localtime_r(&seconds, &local);
    return fromHost(local);
}

UnixTime fromLocalTime(const DateTime& local) {
    std::tm time = toHost(local);
    return std::mktime(&time);
}

DosTime DosTime::from(const DateTime& local) {
    const DateTime at = std::clamp(local, kEarliestDosTime, kLatestDosTime);
    return {static_cast<std::uint16_t>((at.year - kDosFirstYear) << 9 | at.month << 5 | at.day),
            static_cast<std::uint16_t>(at.hour << 11 | at.minute << 5 | at.second / 2)};
}

DateTime DosTime::toDateTime() const {
    return {kDosFirstYear + (date >> 9),
            date >> 5 & 0x0F,
            date & 0x1F,
            time >> 11,
            time >> 5 & 0x3F,
            (time & 0x1F) * 2};
}

}  // namespace tamrel
