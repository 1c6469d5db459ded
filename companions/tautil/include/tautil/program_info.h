#pragma once

// What a program file tells about itself, and whether it is a given application.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/export.h"
#include "velkrnl/calendar.h"

namespace tamrel {

struct FileVersionInfo {
    std::string description;
    std::string company;
    std::uint32_t version = 0;  ///< major in the high word, minor in the low word
};

/// The version resource of a 16-bit (NE) or 32-bit (PE) Windows program, given the bytes of its file.
TAMREL_API std::optional<FileVersionInfo> TaUtil_GetFileVersionInfo(std::span<const std::uint8_t> program);

/// The checksum in a program's header: that of its new header (NE, PE, OE, LE, LX) if it has one, else that
/// of its DOS header. 0 for any other file.
TAMREL_API std::uint32_t TaUtil_GetProgramChecksum(std::span<const std::uint8_t> program);

enum class AppMatchKind : std::uint8_t {
    kNone = 0,
    kAssociation = 1,
    kSizeRange = 2,
    kDateRange = 3,
    kTimeRange = 4,
    kChecksum = 5,
    kTypeAndCreator = 6,
    kVersion = 7,
};

/// The fields of an application record that tell it from other files of its name. Ranges include both ends.
struct AppMatchRule {
    AppMatchKind kind = AppMatchKind::kNone;
    std::string association;  ///< a file that must lie in the same directory
    std::uint32_t smallestSize = 0;
    std::uint32_t largestSize = 0;
    CalendarDate firstDate;  ///< years from 1900 here; the application record counts from 1980
    CalendarDate lastDate;
    TimeOfDay firstTime;
    TimeOfDay lastTime;
    std::uint32_t checksum = 0;
    std::uint32_t version = 0;
};

/// Whether the file, which the caller found by its name, passes the rule. No file here has a type and
/// creator.
TAMREL_API bool TaUtil_MatchAppFile(std::string_view path, const AppMatchRule& rule);

}  // namespace tamrel
