#pragma once

// The items of a packet that are paths.

#include <string>
#include <vector>

#include "draglib/packet.h"

namespace tamrel::draglib {

bool carriesPaths(HPACKET packet);
// Asks the source for them, so a drag must be running.
std::vector<std::string> fetchPaths(HPACKET packet);

}  // namespace tamrel::draglib
