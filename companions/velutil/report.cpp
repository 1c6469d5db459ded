#include "velutil/report.h"

#include "base/format.h"
#include "captions.h"
#include "window/message_box.h"

namespace tamrel {

std::string Util_ExpandReport(std::string_view text, ReportArguments arguments) {
    std::string expanded;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        if (text[at] != '%' || next < '0' || next > '2') {
            expanded += text[at];
            continue;
        }
        const auto index = static_cast<std::size_t>(next - '0');
        if (index < arguments.size()) expanded += arguments.begin()[index];
        ++at;
    }
    return expanded;
}

std::uint16_t Util_ReportError(HWND owner, std::uint16_t code, std::string_view text,
                               ReportArguments arguments) {
    if ((code & kReportWarning) == 0) return code;
    const bool isError = (code & kReportError) == kReportError;
    const std::string message = text.empty() ? formatText("The operation failed with the code %04X.", code)
                                             : Util_ExpandReport(text, arguments);
    MessageBox(owner, message, velutil::kSuiteCaption, isError ? MB_ICONSTOP : MB_ICONEXCLAMATION);
    return code;
}

}  // namespace tamrel
