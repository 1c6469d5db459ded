// An application's version number and dates as the user reads and types them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velkrnl/calendar.h"

namespace tamrel::swinv {

/// Only Windows and Macintosh programs have one.
bool hasVersions(std::uint8_t platform);

/// "3.10" for Windows, "7.1.2" or "7.1.2b3" for the Macintosh, empty for any other platform.
std::string formatVersion(std::uint32_t version, std::uint8_t platform);
std::optional<std::uint32_t> parseVersion(std::string_view text, std::uint8_t platform);

/// For the dates of a rule, whose years count from 1980. An earlier date does not parse.
std::string formatRuleDate(CalendarDate date);
std::optional<CalendarDate> parseRuleDate(std::string_view text);

}  // namespace tamrel::swinv
