#pragma once

#include <string>

#include "base/export.h"

namespace tamrel {

/// The letters of the workstation's own disks, in order: what a search of "all local drives" covers. Network
/// drives are not among them, and neither is the drive that shows the host's whole file system.
TAMREL_API std::string TaUtil_LocalDrives();

}  // namespace tamrel
