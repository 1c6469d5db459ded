// Choosing the components of a suite.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "vellsl/records.h"
#include "window/controls.h"

namespace tamrel::tmet {

enum SuiteControl {
    kAvailableList = 961,
    kAddComponentButton = 962,
    kDeleteComponentButton = 963,
    kClearComponentsButton = 964,
    kSelectedList = 967,
    kNewComponentButton = 970,
};

/// The whole new list; nothing when the dialog is cancelled.
std::optional<std::vector<SUITE_REC>> runSuiteDialog(HWND owner, const std::string& database,
                                                     std::vector<SUITE_REC> components);

void addComponentItem(const ListControl& list, const SUITE_REC& component, LPARAM data = 0);

}  // namespace tamrel::tmet
