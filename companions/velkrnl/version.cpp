#include "velkrnl/version.h"

#include "base/format.h"

namespace tamrel {
namespace {

std::string versionText(const VERREC& version) {
    return formatText("%2u.%2u.0.%2u", version.major, version.minor, version.build);
}

}  // namespace

int checkVersion(const VERREC& own, const VERREC& caller, VersionMismatchProc onMismatch) {
    const int order = versionText(caller).compare(versionText(own));
    if (order <= 0) return order < 0 ? -1 : 0;
    return onMismatch != nullptr ? onMismatch(&caller, &own) : 1;
}

int Krnl_CheckVersion(const VERREC& caller, VersionMismatchProc onMismatch) {
    static constexpr VERREC kOwn = suiteVersion("VELKRNL7");
    return checkVersion(kOwn, caller, onMismatch);
}

}  // namespace tamrel
