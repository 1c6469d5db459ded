#pragma once

#include <string>

#include "vellsl/records.h"
#include "window/types.h"

namespace tamrel::tmet {

/// What the licence dialog shows besides the record's values.
struct LicenseReportForm {
    std::string title;
    std::string fileName;
    std::string listLabel;  ///< With its mnemonic and colon.
    bool offersAutobuild = false;
    bool offersReservations = false;
};

/// Asks for a printer, and prints a licence whose own texts are ANSI.
void printLicense(HWND owner, const LICENSE_REC& license, const LicenseReportForm& form);

}  // namespace tamrel::tmet
