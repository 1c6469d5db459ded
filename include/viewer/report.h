#pragma once

// Telling the user about a viewer status.

#include "velutil/report.h"
#include "viewer/errors.h"

namespace tamrel::viewer {

/// Shows an error or a warning, with the values of %0 to %2; a plain code shows nothing. Gives the status
/// back.
inline ViewerStatus report(HWND owner, ViewerStatus status, ReportArguments values = {}) {
    return Util_ReportError(owner, status, statusText(status), values);
}

}  // namespace tamrel::viewer
