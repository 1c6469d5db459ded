#pragma once

// The numbers of the controls in the library's modal dialogs.

namespace tamrel::print {

enum PrinterSetupControl { kPrinterList = 100, kSetupButton };
enum PrintControl { kToPrinter = 100, kToFile, kToMail, kFileField, kPrinterField };
enum OverwriteControl { kOverwriteButton = 100, kAppendButton, kOverwriteText = 18904 };

constexpr int kHelpButton = 200;

}  // namespace tamrel::print
