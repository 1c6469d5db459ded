// What WIN.INI says about printers, beyond the public calls of printer.h.
#pragma once

#include <array>

#include "base/status.h"
#include "window/printer.h"

namespace tamrel::window {

// In the order of PrinterSettings::Paper.
constexpr std::array<std::string_view, 3> kPaperNames = {"A4", "Letter", "Legal"};
constexpr int kMaxCopies = 999;

Status storePrinterSettings(const PrinterName& printer, const PrinterSettings& settings);

}  // namespace tamrel::window
