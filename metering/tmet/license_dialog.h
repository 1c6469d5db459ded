// The properties of a product licence or of a suite.
#pragma once

#include <string>

#include "module.h"
#include "vellsl/records.h"

namespace tamrel::tmet {

enum LicenseControl {
    kPublisherEdit = 302,
    kProductEdit = 304,
    kVersionEdit = 306,
    kFileEdit = 308,
    kPolicyCombo = 312,
    kLimitSpin = 314,
    kEntriesLabel = 315,
    kEntriesList = 316,
    kEntryCountText = 317,
    kAutobuildBox = 318,
    kOptionsGroup = 320,
    kEnforceBox = 321,
    kLogUsageBox = 322,
    kReserveBox = 323,
    kHoldTimeLabel = 324,
    kHoldTimeSpin = 325,
    kHoldTimeUnit = 326,
    kSuiteFirstBox = 327,
    kApplicationsButton = 331,
    kBrowseButton = 332,
    kEditEntriesButton = 333,
    kOptionsButton = 334,
    kPrintButton = 336,
};

/// What the dialog starts from when a licence is added.
LICENSE_REC newLicense(LicensePolicy policy);

/// Edits a licence whose own texts are ANSI, and its attached entries, in memory. True for OK; otherwise the
/// record is unchanged.
bool runLicenseDialog(HWND owner, const std::string& database, LICENSE_REC& license, int firstFocus);

}  // namespace tamrel::tmet
