#pragma once

// The state of the NetWare client, which its calls share. One thread at a time may use it.

#include <arpa/inet.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "base/network.h"
#include "os2/netware.h"

namespace tamrel::os2::netware {

struct Attachment {
    std::string server;  // empty in a free slot
    DateTime since;
    std::uint8_t broadcastMode = 0;
    bool inTransaction = false;
};

// One attachment, and its server as the network file describes it now.
struct Link {
    std::shared_ptr<const Network> network;
    const NetworkServer* server = nullptr;
    Attachment* attachment = nullptr;

    // Those that the file lists, and this workstation even if it does not.
    std::vector<NetworkStation> stations() const;
    // The server's bindery, in the order of its IDs.
    std::vector<Object> objects() const;
    std::optional<Object> findObject(std::string_view name, std::uint16_t type) const;
};

// Begins a call on a connection.
Reply<Link> enter(const char* call, ConnectionId connection);

DateAndTime dateAndTimeOf(const DateTime& time);

inline std::array<std::uint8_t, 4> highByteFirst(std::uint32_t number) {
    return std::bit_cast<std::array<std::uint8_t, 4>>(htonl(number));
}

}  // namespace tamrel::os2::netware
