#include "field_text.h"

#include <algorithm>
#include <vector>

#include "apprec/application_database.h"
#include "tautil/dates.h"

namespace tamrel::swinv {
namespace {

constexpr int kYearShift = ApplicationFields::kYearBase - kYearByteBase;

/// How far a Macintosh program is from its release.
struct Stage {
    char letter;
    std::uint8_t code;
};
constexpr Stage kStages[] = {{'d', 0x20}, {'a', 0x40}, {'b', 0x60}};

std::optional<std::uint32_t> numberUpTo(std::uint32_t limit, std::string_view text) {
    if (!std::ranges::all_of(text, isDigit)) return std::nullopt;
    const std::optional<std::int64_t> number = parseInteger(text);
    if (!number || *number > limit) return std::nullopt;
    return static_cast<std::uint32_t>(*number);
}

std::optional<std::uint32_t> digit(std::string_view text) {
    return text.size() == 1 ? numberUpTo(9, text) : std::nullopt;
}

std::optional<std::uint32_t> parseWindowsVersion(const std::vector<std::string>& parts) {
    if (parts.size() != 2) return std::nullopt;
    const auto major = numberUpTo(0xFFFF, parts[0]);
    const auto minor = numberUpTo(0xFFFF, parts[1]);
    if (!major || !minor) return std::nullopt;
    return *major << 16 | *minor;
}

/// The low word of a Macintosh version, from "b3" or nothing.
std::optional<std::uint32_t> parseStage(std::string_view text) {
    if (text.empty()) return 0;
    const Stage* const stage = std::ranges::find(kStages, toLower(text[0]), &Stage::letter);
    const auto number = digit(text.substr(1));
    if (stage == std::end(kStages) || !number) return std::nullopt;
    return std::uint32_t{stage->code} << 8 | *number;
}

std::optional<std::uint32_t> parseMacintoshVersion(const std::vector<std::string>& parts) {
    if (parts.size() != 3 || parts[2].empty()) return std::nullopt;
    const auto major = numberUpTo(0xFF, parts[0]);
    const auto minor = digit(parts[1]);
    const auto bugFix = digit(parts[2].substr(0, 1));
    const auto stage = parseStage(parts[2].substr(1));
    if (!major || !minor || !bugFix || !stage) return std::nullopt;
    return *major << 24 | *minor << 20 | *bugFix << 16 | *stage;
}

std::string formatMacintoshVersion(std::uint32_t version) {
    const std::string release =
        formatText("%u.%u.%u", version >> 24, version >> 20 & 0xF, version >> 16 & 0xF);
    const Stage* const stage = std::ranges::find(kStages, version >> 8 & 0xFF, &Stage::code);
    return stage == std::end(kStages) ? release
                                      : formatText("%s%c%u", release, stage->letter, version & 0xFF);
}

}  // namespace

bool hasVersions(std::uint8_t platform) {
    return platform == appdb::kWindows || platform == appdb::kMacintosh;
}

std::string formatVersion(std::uint32_t version, std::uint8_t platform) {
    if (platform == appdb::kWindows) return formatText("%u.%u", version >> 16, version & 0xFFFF);
    return platform == appdb::kMacintosh ? formatMacintoshVersion(version) : std::string();
}

std::optional<std::uint32_t> parseVersion(std::string_view text, std::uint8_t platform) {
    if (platform == appdb::kWindows) return parseWindowsVersion(split(text, '.'));
    return platform == appdb::kMacintosh ? parseMacintoshVersion(split(text, '.')) : std::nullopt;
}

std::string formatRuleDate(CalendarDate date) {
    if (date.isSet()) date.year = static_cast<std::uint8_t>(date.year + kYearShift);
    return TaUtil_FormatDate(date);
}

std::optional<CalendarDate> parseRuleDate(std::string_view text) {
    std::optional<CalendarDate> date = TaUtil_ParseDate(text);
    if (!date || date->year < kYearShift) return std::nullopt;
    date->year = static_cast<std::uint8_t>(date->year - kYearShift);
    return date;
}

}  // namespace tamrel::swinv
