// Creating and opening the module's documents: licence databases (.lic) and usage logs (.log).
#pragma once

#include <string>

#include "tefscal/view.h"
#include "vellsl/records.h"

namespace tamrel::tmet {

/// The site's licence database, which is created if it is missing.
void openDefaultDocument();
/// Asks before it replaces a file.
void createDocument(const std::string& path);
/// Also takes a table view file that names a document.
void openDocument(const std::string& path);

// The four windows. A licence's texts are ANSI, and one without a product stands for all products.

void openLicenseWindow(const std::string& path);
void openUsersWindow(const std::string& path, const LICENSE_REC& license);
void openLogWindow(const std::string& path, const LICENSE_REC& license = {}, QueryConditions conditions = {});
void openSummaryWindow(const std::string& path, const LICENSE_REC& license);

/// Asks for the log options first, offering the products of `licenseDatabase` unless that is empty.
void openLogWithOptions(const std::string& path, const std::string& licenseDatabase,
                        const LICENSE_REC& license);

}  // namespace tamrel::tmet
