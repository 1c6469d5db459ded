// Printed lists of publishers and applications.
#pragma once

#include <cstdint>
#include <optional>

#include "store.h"
#include "window/types.h"

namespace tamrel::swinv {

enum PrintRangeControl { kSelectedRecordRadio = 140, kAllRecordsRadio };

/// Both ask whether to print the selected record or all, and on which printer.
void printPublishers(HWND owner, const Store& store, std::optional<std::uint32_t> selectedId);
void printApplications(HWND owner, const Store& store, std::optional<std::uint32_t> selectedId);

}  // namespace tamrel::swinv
