// The read-only dialogs of one record. Each takes it as the management library's read gives it.
#pragma once

#include "vellsl/records.h"
#include "window/types.h"

namespace tamrel::tmet {

void showLogEntry(HWND owner, const LogRow& entry);
void showCurrentUser(HWND owner, const ContextRow& context);
void showLogSummary(HWND owner, const LogSummaryRow& summary);

}  // namespace tamrel::tmet
