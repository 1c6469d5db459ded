#pragma once

// The seam where tests break the disk. Every write, resize, sync, rename, deletion and new directory of
// this process counts as one write. A program that a test starts takes the same orders from the variable
// TAMREL_FAULT: "fail:N", "full:N" or "kill:N".

#include <cstdint>

#include "base/export.h"

namespace tamrel {

enum class Fault {
    kFailOnce,  ///< That write fails with kDiskFull.
    kDiskFull,  ///< That write fails, and all later ones but deletions.
    kKill,      ///< The process dies of SIGKILL instead of making that write.
};

/// Lets `nth - 1` more writes pass, and then strikes.
TAMREL_API void injectFault(Fault fault, std::uint64_t nth);
/// Ends the injection, and says whether it had struck.
TAMREL_API bool clearFault();

}  // namespace tamrel
