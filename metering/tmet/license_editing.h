// Adding and modifying a licence: its dialog, until what the user has entered is saved or given up.
#pragma once

#include <optional>
#include <string>

#include "vellsl/records.h"
#include "window/types.h"

namespace tamrel::tmet {

enum class LicenseKind { kProduct = 1, kSuite };

enum LicenseKindControl { kProductKindButton = 975, kSuiteKindButton };

std::optional<LicenseKind> askLicenseKind(HWND owner);

/// The new licence's address; nothing if the user gives up.
std::optional<DbRecordNumber> addLicense(HWND owner, const std::string& database, LicenseKind kind);
void modifyLicense(HWND owner, const std::string& database, DbRecordNumber address);

/// Saves the cache and has every licence list read its rows again.
void announceLicenseChange(const std::string& database);

}  // namespace tamrel::tmet
