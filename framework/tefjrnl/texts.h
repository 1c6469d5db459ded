#pragma once

#include <cstdint>

#include "base/string_table.h"

namespace tamrel::tefjrnl {

constexpr const char* kActivityLog = "Activity Log";

/// Plus a LEVEL.
constexpr std::uint16_t kFirstLevelText = 100;

/// The levels' names and the messages of JournalStatus.
extern const StringTable kTexts;

}  // namespace tamrel::tefjrnl
