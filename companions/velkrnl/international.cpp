#include "velkrnl/international.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"

namespace tamrel {
namespace {

constexpr std::string_view kSection = "intl";
constexpr int kFirstTwoDigitYear = 1980;
constexpr int kCentury = 100;
constexpr int kHalfDay = 12;

InternationalSettings readSettings() {
    const IniFile file = IniFile::load(joinPath(Workstation::windowsDirectory(), "WIN.INI")).valueOr({});
    const auto take = [&file](std::string_view key, std::string& setting) {
        if (std::string value = file.get(kSection, key); !value.empty()) setting = std::move(value);
    };
    InternationalSettings settings;
    const auto order = static_cast<DateOrder>(file.getInt(kSection, "iDate"));
    if (order == DateOrder::kDayMonthYear || order == DateOrder::kYearMonthDay) settings.dateOrder = order;
    settings.twentyFourHours = file.getInt(kSection, "iTime") != 0;
    take("sDate", settings.dateSeparator);
    take("sTime", settings.timeSeparator);
    take("s1159", settings.morningSuffix);
    take("s2359", settings.eveningSuffix);
    return settings;
}

// Tables format thousands of dates, so the file is not read for each.
struct CachedSettings {
    HostPath workstation;
    InternationalSettings settings;
};
std::optional<CachedSettings> cache;

// Takes numbers and words from the front of a text, passing over blanks.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    struct Number {
        int value = 0;
        std::size_t digits = 0;
    };

    std::optional<Number> number() {
        constexpr std::size_t kMaxDigits = 4;
        const std::string_view text = trim(text_);
        const std::string_view digits(text.begin(), std::ranges::find_if_not(text, isDigit));
        if (digits.empty() || digits.size() > kMaxDigits) return std::nullopt;
        text_ = text.substr(digits.size());
        return Number{leadingInteger(digits), digits.size()};
    }

    bool takeOneOf(std::initializer_list<std::string_view> words) {
        const std::string_view text = trim(text_);
        for (const std::string_view word : words) {
            if (!startsWithIgnoringCase(text, word)) continue;
            text_ = text.substr(word.size());
            return true;
        }
        return false;
    }

    void leaveRestIn(std::string_view* rest) const {
        if (rest != nullptr) *rest = text_;
    }

private:
    std::string_view text_;
};

struct DatePositions {
    std::size_t year, month, day;
};

constexpr DatePositions positionsIn(DateOrder order) {
    switch (order) {
    case DateOrder::kDayMonthYear: return {2, 1, 0};
    case DateOrder::kYearMonthDay: return {0, 1, 2};
    default: return {2, 0, 1};
    }
}

int fullYearOf(Scanner::Number year) {
    if (year.digits > 2) return year.value;
    const int inTheLastCentury = kYearByteBase + year.value;
    return inTheLastCentury < kFirstTwoDigitYear ? inTheLastCentury + kCentury : inTheLastCentury;
}

}  // namespace

InternationalSettings Krnl_InternationalSettings() {
    const HostPath workstation = Workstation::root();
    if (!cache || cache->workstation != workstation) cache = CachedSettings{workstation, readSettings()};
    return cache->settings;
}

bool Krnl_WinIniChangeTest(std::string_view section) {
    if (!section.empty() && !equalIgnoringCase(section, kSection)) return false;
    cache.reset();
    return true;
}

std::string Krnl_DateFormat(CalendarDate date) {
    const InternationalSettings settings = Krnl_InternationalSettings();
    const DatePositions at = positionsIn(settings.dateOrder);
    const int year = kYearByteBase + date.year;
    const bool twoDigitsSuffice = year >= kFirstTwoDigitYear && year < kFirstTwoDigitYear + kCentury;

    std::array<std::string, 3> fields;
    fields[at.year] = formatText("%02d", twoDigitsSuffice ? year % kCentury : year);
    fields[at.month] = formatText("%02u", date.month);
    fields[at.day] = formatText("%02u", date.day);
    return join(fields, settings.dateSeparator);
}

std::string Krnl_DatePattern() {
    const InternationalSettings settings = Krnl_InternationalSettings();
    const DatePositions at = positionsIn(settings.dateOrder);
    std::array<std::string, 3> fields;
    fields[at.year] = "yy";
    fields[at.month] = "mm";
    fields[at.day] = "dd";
    return join(fields, settings.dateSeparator);
}

std::string Krnl_TimeFormat(TimeOfDay time, bool withSeconds) {
    const InternationalSettings settings = Krnl_InternationalSettings();
    std::string rest = formatText("%s%02u", settings.timeSeparator, time.minute);
    if (withSeconds) rest += formatText("%s%02u", settings.timeSeparator, time.second);
    if (settings.twentyFourHours) return formatText("%02u%s", time.hour, rest);

    const int hour = time.hour % kHalfDay;
    return formatText("%d%s%s", hour == 0 ? kHalfDay : hour, rest,
                      time.hour < kHalfDay ? settings.morningSuffix : settings.eveningSuffix);
}

std::optional<CalendarDate> Krnl_DateParse(std::string_view text, std::string_view* rest) {
    const InternationalSettings settings = Krnl_InternationalSettings();
    Scanner scanner(text);
    std::array<Scanner::Number, 3> fields;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) scanner.takeOneOf({settings.dateSeparator, "/", "-", "."});
        const auto number = scanner.number();
        if (!number) return std::nullopt;
        fields[i] = *number;
    }

    const DatePositions at =
        positionsIn(fields[0].digits == 4 ? DateOrder::kYearMonthDay : settings.dateOrder);
    const DateTime date{fullYearOf(fields[at.year]), fields[at.month].value, fields[at.day].value};
    const Timestamp stored = Timestamp::from(date);
    if (!date.isValid() || stored.toDateTime() != date) return std::nullopt;
    scanner.leaveRestIn(rest);
    return stored.date();
}

std::optional<TimeOfDay> Krnl_TimeParse(std::string_view text, std::string_view* rest) {
    const InternationalSettings settings = Krnl_InternationalSettings();
    Scanner scanner(text);
    std::array<int, 3> fields{};
    std::size_t count = 0;
    do {
        const auto number = scanner.number();
        if (!number) return std::nullopt;
        fields[count++] = number->value;
    } while (count < fields.size() && scanner.takeOneOf({settings.timeSeparator, ":"}));

    DateTime moment{.hour = fields[0], .minute = fields[1], .second = fields[2]};
    const bool evening = scanner.takeOneOf({settings.eveningSuffix, "PM"});
    if (evening || scanner.takeOneOf({settings.morningSuffix, "AM"})) {
        if (moment.hour > kHalfDay) return std::nullopt;
        moment.hour = moment.hour % kHalfDay + (evening ? kHalfDay : 0);
    } else if (count == 1) {
        return std::nullopt;
    }
    if (!moment.isValid()) return std::nullopt;
    scanner.leaveRestIn(rest);
    return Timestamp::from(moment).time();
}

std::optional<Timestamp> Krnl_DateTimeParse(std::string_view text) {
    const auto date = Krnl_DateParse(text, &text);
    if (!date) return std::nullopt;
    const auto time = trim(text).empty() ? TimeOfDay{} : Krnl_TimeParse(text, &text);
    if (!time || !trim(text).empty()) return std::nullopt;
    return Timestamp::join(*date, *time);
}

}  // namespace tamrel
