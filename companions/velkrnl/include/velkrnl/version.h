#pragma once

// The handshake by which a caller learns that a library is older than itself.

#include <cstdint>

#include "base/export.h"

namespace tamrel {

struct VERREC {
    const char* name = nullptr;  ///< the module's; not compared
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t reserved = 0;
    std::uint16_t build = 0;
};

/// The version of this release, for the library of the given name.
constexpr VERREC suiteVersion(const char* name) {
    return {name, 7, 1, 0, 93};
}

/// The library's own record tells which library it is.
using VersionMismatchProc = int (*)(const VERREC* caller, const VERREC* own);

/// What every library's version check does. Both records are written as "%2u.%2u.0.%2u" and the texts
/// compared. When the caller's is the greater, the answer is that of `onMismatch` (1 without one); otherwise
/// 0 for equal and -1 for less.
TAMREL_API int checkVersion(const VERREC& own, const VERREC& caller, VersionMismatchProc onMismatch);

/// The handshake with this library.
TAMREL_API int Krnl_CheckVersion(const VERREC& caller, VersionMismatchProc onMismatch);

}  // namespace tamrel
