#pragma once

// The licence service: requests and releases by a program's path, composed from the licence server library.
// Every request counts as one licence. Paths and texts are ANSI.

#include <optional>
#include <string>

#include "base/export.h"
#include "vellsl/records.h"
#include "vellsl/status.h"

namespace tamrel {

/// Stands for one granted use; 0 for none.
using LsHandle = DbRecordNumber;

struct LsGrant {
    LsStatus status = kLsSuccess;  ///< kLsNotMetered if no licence meters the program.
    LsHandle handle = 0;           ///< Set only when a licence was granted.
    LICENSE_REC license;           ///< The licence or suite concerned, as far as one was found.
    /// Set when the licence system has failed over a file that needs a rebuild.
    std::optional<std::string> damagedFile;
};

TAMREL_API LsGrant Ls_RequestByFileName(const std::string& databasePath, const std::string& programPath,
                                        const std::string& comment);

/// Works on the database of the last request. kLsBadHandle unless this workstation holds the handle.
TAMREL_API LsStatus LSRelease(LsHandle handle, const std::string& comment);

/// Ends one of the caller's uses of the licence that meters the program.
TAMREL_API LsStatus Ls_ReleaseByFileName(const std::string& databasePath, const std::string& programPath,
                                         const std::string& comment);

/// A sentence for the user. The three refusals are worded by the working configuration.
TAMREL_API std::string LSGetMessage(LsStatus status);

}  // namespace tamrel
