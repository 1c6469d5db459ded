#pragma once

#include <cstdint>

namespace tamrel {

/// The status words of the network layer. Callers pass them on as numbers.
enum NetStatus : std::uint16_t {
    kNetOk = 0,
    kNetFailed = 257,
    kNetAttachFailed = 261,
    kNetConnectionChanged = 262,
    kNetNotSupported = 263,
    kNetNotMember = 267,
    kNetNoMemory = 269,
    kNetBadRecordSize = 271,
    kNetLoggedIn = 279,
    kNetNotLoggedIn = 280,
};

}  // namespace tamrel
