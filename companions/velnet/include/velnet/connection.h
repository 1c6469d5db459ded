#pragma once

// Connections, logins and messages.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/export.h"
#include "base/text.h"
#include "velkrnl/calendar.h"
#include "velnet/status.h"

namespace tamrel {

/// Identifies one connection of one workstation. It is stored in the licence database.
struct NetConnectionInfo {
    Le32 size = 105;
    Le32 number;
    FixedText<65> userName;
    Le32 network;
    std::array<std::uint8_t, 6> node{};
    std::array<std::uint8_t, 16> lockFileId{};  ///< which lock file `number` belongs to
    Timestamp loginTime;
};
static_assert(sizeof(NetConnectionInfo) == 105);

/// Fills in this workstation's connection. The first call makes it, by taking a lock in the site's directory
/// that the process holds until it ends, whatever Net_Done does. kNetFailed when the lock cannot be had,
/// kNetBadRecordSize when `size` is wrong, kNetNotSupported when the network file says so.
TAMREL_API NetStatus Net_GetConnectionInfo(std::string_view server, NetConnectionInfo& connection);

/// kNetOk while the process that made the connection lives; kNetConnectionChanged when its lock is provably
/// free; kNetFailed when that cannot be told (an I/O error, a record that is empty or of another site).
TAMREL_API NetStatus Net_VerifyConnection(std::string_view server, const NetConnectionInfo& connection);

/// kNetLoggedIn for the primary server, for one to which a drive is mapped, and after Net_LoginToNetwork;
/// otherwise kNetNotLoggedIn.
TAMREL_API NetStatus NETGETCONNECTIONSTATE(std::string_view server);

/// Refused (kNetFailed) unless one of the server's shares is reachable and the server, if it lists users,
/// knows this one. The host authenticated when it mounted the share, so the password is neither checked nor
/// kept.
TAMREL_API NetStatus Net_LoginToNetwork(std::string_view user, std::string_view password,
                                        std::string_view server);
TAMREL_API NetStatus Net_LogoutFromNetwork(std::string_view user, std::string_view server);

/// Leaves a message in the site for `user`, who may also be the name of a workstation where nobody is logged
/// in.
TAMREL_API NetStatus Net_MessageSend(std::string_view server, std::string_view user, std::string_view text);

/// Takes the messages that wait for this workstation's user, oldest first. Each is delivered once. The
/// workstation's resident agent asks from time to time and shows them.
TAMREL_API std::vector<std::string> Net_MessagesReceive();

}  // namespace tamrel
