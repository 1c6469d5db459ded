// Telling the user about a status code.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/export.h"
#include "base/string_table.h"
#include "window/types.h"

namespace tamrel {

// A code that can be reported is one of these two combined with the number of a text.
constexpr std::uint16_t kReportError = 0xC000;
constexpr std::uint16_t kReportWarning = 0x4000;
constexpr std::uint16_t kReportTextMask = 0x3FFF;

// The texts that stand for %0, %1 and %2.
using ReportArguments = std::initializer_list<std::string_view>;

// A placeholder without an argument becomes empty. Arguments are not searched for placeholders.
TAMREL_API std::string Util_ExpandReport(std::string_view text, ReportArguments arguments);

// Shows an error or a warning in a message box; a code without a text is shown as a number. Any other code is
// internal and shows nothing. Gives the code back, so that a caller can `return Util_ReportError(...)`.
TAMREL_API std::uint16_t Util_ReportError(HWND owner, std::uint16_t code, std::string_view text,
                                          ReportArguments arguments = {});

// The same with the text that a module's table has under the code's number.
inline std::uint16_t Util_ReportError(HWND owner, std::uint16_t code, const StringTable& texts,
                                      ReportArguments arguments = {}) {
    return Util_ReportError(owner, code, texts[code & kReportTextMask], arguments);
}

}  // namespace tamrel
