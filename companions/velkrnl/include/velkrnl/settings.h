#pragma once

// Numbered binary records that a library keeps on the workstation between runs.

#include <cstdint>
#include <span>

#include "base/export.h"
#include "base/status.h"

namespace tamrel {

/// Fills `record`. Fails, leaving it untouched, when nothing of exactly this size is stored under the number.
TAMREL_API Status Krnl_SettingsRead(std::uint16_t number, std::span<std::uint8_t> record);

TAMREL_API Status Krnl_SettingsWrite(std::uint16_t number, std::span<const std::uint8_t> record);

}  // namespace tamrel
