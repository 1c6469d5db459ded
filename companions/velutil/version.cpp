#include "velutil/version.h"

namespace tamrel {

int Util_CheckVersion(const VERREC& caller, VersionMismatchProc onMismatch) {
    static constexpr VERREC kOwn = suiteVersion("VELUTIL7");
    return checkVersion(kOwn, caller, onMismatch);
}

}  // namespace tamrel
