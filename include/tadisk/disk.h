#pragma once

// The drive queries of the OS/2 components. Each takes a drive's letter in upper case and answers 1 or 0.

#include "base/export.h"

namespace tamrel {

TAMREL_EXPORT int DISKEXISTS(char drive);
TAMREL_EXPORT int DISKISFIXED(char drive);
TAMREL_EXPORT int DISKISNETWORK(char drive);

/// OS/2 has no drives of these kinds.
TAMREL_EXPORT int DISKISPHANTOM(char drive);
TAMREL_EXPORT int DISKISBLOCKDEVICE(char drive);
TAMREL_EXPORT int DISKISASSIGNED(char drive);
TAMREL_EXPORT int DISKISSUBST(char drive);
TAMREL_EXPORT int DISKISLOGICAL(char drive);
TAMREL_EXPORT int DISKISRAM(char drive);
TAMREL_EXPORT int DISKISVFATCLIENT(char drive);

}  // namespace tamrel
