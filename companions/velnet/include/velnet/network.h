#pragma once

// Who and where we are, and which servers, users and groups there are. The answers come from the current
// workstation and the site's network file, or from the host where the site has none
// (docs/formats/network.md).
//
// Throughout the library an empty server name means the primary server, names are compared ignoring case, and
// a query that has no answer gives an empty text or list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "velkrnl/calendar.h"
#include "velnet/object.h"
#include "velnet/status.h"

namespace tamrel {

enum NetworkType : std::uint16_t {
    kNetworkNone = 0,
    kNetworkLanManager = 2,
    kNetworkNetWare = 3,
    kNetworkVines = 4,
    kNetworkNetWareDirectory = 18,
    kNetworkLanManagerDomains = 19,
};

/// The number of Net_VerifyConnection for Net_FunctionSupported.
inline constexpr std::uint16_t kNetFunctionVerifyConnection = 14;

/// Every user of the layer brackets its work with these. They are counted; the last Net_Done ends the logins
/// made by Net_LoginToNetwork, but not the connection (see connection.h). Queries also answer outside the
/// bracket. The layer takes no search path or data directory: it finds the network through the current site.
/// Net_Init fails when the site's network file is malformed, and needs its Net_Done even then.
TAMREL_API NetStatus Net_Init();
TAMREL_API NetStatus Net_Done();

/// kNetOk or kNetNotSupported, for a function number of the provider interface. A network file can switch
/// numbers off.
TAMREL_API NetStatus Net_FunctionSupported(std::uint16_t number);

/// kNetworkNone also when the network file is malformed.
TAMREL_API NetworkType Net_GetNetworkType();

/// Empty when nobody is logged in at this workstation.
TAMREL_API std::string Net_GetCurrentUserName(std::string_view server = {});
TAMREL_API std::string Net_GetMachineName();
TAMREL_API NetAddress Net_GetNodeAddress();
TAMREL_API std::string Net_GetPrimaryServer();

/// The group of which every user is a member.
TAMREL_API std::string Net_GetEveryoneGroup();

/// All servers go by the platform's one clock.
TAMREL_API Timestamp Net_GetServerDateAndTime();

/// Sorted by name. The group lists hold the everyone group.
TAMREL_API std::vector<std::string> Net_ServersEnum();
TAMREL_API std::vector<std::string> Net_UsersEnum(std::string_view server);
TAMREL_API std::vector<std::string> Net_GroupsEnum(std::string_view server);
TAMREL_API std::vector<std::string> Net_GroupsImInEnum(std::string_view server, std::string_view user);

TAMREL_API bool Net_IsMemberOfGroup(std::string_view server, std::string_view group, std::string_view user);

/// The same for callers that bind it by name at run time: kNetOk for a member, else kNetNotMember. `network`
/// is not used; `server` may be null.
TAMREL_EXPORT std::uint16_t NETISMEMBEROFGROUP(std::uint16_t network, const char* server, const char* group,
                                               const char* user);

/// The value of the variable that a text such as "%BAN_SEARCH%" names; the text itself when it is not set.
TAMREL_API std::string Net_ResolveSearchContext(std::string_view text);

}  // namespace tamrel
