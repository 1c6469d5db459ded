#pragma once

#include <string_view>

#include "invdb/store.h"
#include "swinv/swinv.h"

namespace tamrel::tinv {

/// Reads all of a workstation before the target is touched, then replaces the target's under one lock. The
/// identifiers of applications are translated through `map`, if there is one.
bool copyWorkstation(invdb::Store& source, invdb::Store& target, std::string_view key, bool withApplications,
                     const SWINV_IDMAP* map);

/// Tells the user that a merge or a Save As has stopped at this workstation.
void reportFailedCopy(std::string_view key);

}  // namespace tamrel::tinv
