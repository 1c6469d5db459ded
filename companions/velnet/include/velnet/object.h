#pragma once

// Addresses, and the objects (users, groups, workstations, servers) that licences, jobs and configurations
// are assigned to. Both are stored whole in databases.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/export.h"
#include "base/text.h"

namespace tamrel {

struct NetAddress {
    Le32 network;
    std::array<std::uint8_t, 6> node{};
    std::array<std::uint8_t, 16> reserved{};

    friend bool operator==(const NetAddress&, const NetAddress&) = default;
};
static_assert(sizeof(NetAddress) == 26);

enum NetObjectType : std::uint16_t {
    kNetObjectNone = 0,
    kNetObjectUser = 1,
    kNetObjectGroup = 2,
    kNetObjectAddress = 4,
    kNetObjectServer = 5,
};

struct TSO_OBJECT {
    Le16 type;             ///< a NetObjectType
    FixedText<65> name;    ///< of a user or group
    NetAddress address;    ///< of a workstation
    FixedText<70> server;  ///< that a user or group belongs to, or the server itself
};
static_assert(sizeof(TSO_OBJECT) == 163);

inline constexpr std::size_t kNetAddressTextLength = 21;

/// "0000002A:0080C7123456": network and node in hexadecimal, always 21 characters.
TAMREL_API std::string Net_AddressToText(const NetAddress& address);
TAMREL_API std::optional<NetAddress> Net_AddressFromText(std::string_view text);

/// The name of a user, group or server (without the server that it belongs to), or an address's text.
TAMREL_API std::string Net_ObjectToText(const TSO_OBJECT& object);

/// Stores `text` in the field that the object's type uses and leaves the others alone. False, and no change,
/// when it is too long or no address.
TAMREL_API bool Net_ObjectFromText(TSO_OBJECT& object, std::string_view text);

/// A new object; `server` counts for users and groups only. Nothing when a text does not fit.
TAMREL_API std::optional<TSO_OBJECT> Net_MakeObject(NetObjectType type, std::string_view text,
                                                    std::string_view server = {});

}  // namespace tamrel
