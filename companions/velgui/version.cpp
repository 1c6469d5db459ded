#include "velgui/version.h"

namespace tamrel {

int Gui_CheckVersion(const VERREC& caller, VersionMismatchProc onMismatch) {
    static constexpr VERREC kOwn = suiteVersion("VELGUI7");
    return checkVersion(kOwn, caller, onMismatch);
}

}  // namespace tamrel
