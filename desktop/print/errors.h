#pragma once

#include "print/tpt.h"
#include "velutil/report.h"

namespace tamrel::print {

// Shows the error's text, and gives the code back.
std::uint16_t report(HWND owner, std::uint16_t error, ReportArguments arguments = {});

// The error for a spooler's negative result, which is shown unless the spooler has done that itself.
std::uint16_t reportSpoolError(HWND owner, int result);

}  // namespace tamrel::print
