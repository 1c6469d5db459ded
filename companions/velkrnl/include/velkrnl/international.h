#pragma once

// Dates and times as text, in the form that section [intl] of the workstation's WIN.INI asks for.

#include <optional>
#include <string>
#include <string_view>

#include "base/export.h"
#include "velkrnl/calendar.h"

namespace tamrel {

enum class DateOrder { kMonthDayYear = 0, kDayMonthYear = 1, kYearMonthDay = 2 };

struct InternationalSettings {
    DateOrder dateOrder = DateOrder::kMonthDayYear;  ///< iDate
    std::string dateSeparator = "/";                 ///< sDate
    bool twentyFourHours = false;                    ///< iTime
    std::string timeSeparator = ":";                 ///< sTime
    std::string morningSuffix = "AM";                ///< s1159
    std::string eveningSuffix = "PM";                ///< s2359
};

/// The current workstation's settings. They are read once, and again after Krnl_WinIniChangeTest.
TAMREL_API InternationalSettings Krnl_InternationalSettings();

/// For WM_WININICHANGE, with the name of the changed section (empty: any). True when dates and times may look
/// different from now on, so that whatever shows them should be repainted.
TAMREL_API bool Krnl_WinIniChangeTest(std::string_view section);

/// "03/07/96". The year has two digits from 1980 to 2079 and four otherwise, so the text parses to the same
/// day.
TAMREL_API std::string Krnl_DateFormat(CalendarDate date);

/// How a date is to be typed, for messages: "mm/dd/yy", in the workstation's order and with its separator.
TAMREL_API std::string Krnl_DatePattern();

/// "2:05:09PM" or "14:05:09".
TAMREL_API std::string Krnl_TimeFormat(TimeOfDay time, bool withSeconds = true);

// The parsers read from the start of `text`, after any blanks, and leave what follows in `rest`. They give
// nothing for a day or time that does not exist.

/// Three numbers in the workstation's order. A first number of four digits means year, month, day in any
/// case; a year below 80 lies in the 2000s.
TAMREL_API std::optional<CalendarDate> Krnl_DateParse(std::string_view text,
                                                      std::string_view* rest = nullptr);

/// "hh:mm" or "hh:mm:ss", with or without AM or PM; an hour alone only with one of them.
TAMREL_API std::optional<TimeOfDay> Krnl_TimeParse(std::string_view text, std::string_view* rest = nullptr);

/// A date, then a time or nothing (midnight).
TAMREL_API std::optional<Timestamp> Krnl_DateTimeParse(std::string_view text);

}  // namespace tamrel
