#pragma once

// What the network layer keeps in the site (docs/formats/network.md). It lies in the data directory because
// every workstation may write there.

#include <string>

#include "base/path.h"
#include "base/site.h"

namespace tamrel::velnet {

inline std::string connectionLockPath() {
    return joinPath(Site::dataDirectory(), "NETWORK\\CONNECT.LCK");
}

inline std::string messageDirectory() {
    return joinPath(Site::dataDirectory(), "NETWORK\\MESSAGES");
}

}  // namespace tamrel::velnet
