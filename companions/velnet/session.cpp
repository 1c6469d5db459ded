// The bracket of Net_Init and Net_Done, and the logins that last until it closes.

#include <algorithm>

#include "base/drives.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/site.h"
#include "current_network.h"
#include "velnet/connection.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

int openCount = 0;

/// The servers of this site's network that a login reached. Another site has a network of its own, which may
/// have servers of the same names, so its logins start afresh.
NameSet& serversLoggedInTo() {
    static NameSet servers;
    static std::string network;
    if (std::string current = Site::root().native; current != network) {
        servers.clear();
        network = std::move(current);
    }
    return servers;
}

// Empty for a server that is not known.
std::string properNameOf(std::string_view server) {
    const auto network = velnet::currentNetwork();
    const NetworkServer* found = network->findServer(server);
    return found != nullptr ? found->name : "";
}

bool liesOn(std::string_view server, std::string_view uncPath) {
    const auto parts = splitUncPath(uncPath);
    return parts && equalIgnoringCase(parts->server, server);
}

bool hasReachableShare(std::string_view server) {
    return std::ranges::any_of(listShares(), [server](const Share& share) {
        return liesOn(server, share.unc) && directoryExists(share.unc);
    });
}

bool hasMappedDrive(std::string_view server) {
    return std::ranges::any_of(listDrives(),
                               [server](const Drive& drive) { return liesOn(server, drive.unc); });
}

}  // namespace

NetStatus Net_Init() {
    const auto network = Network::current();
    if (!network && openCount == 0) printErrorLine(network.status().message());
    ++openCount;
    return network ? kNetOk : kNetFailed;
}

NetStatus Net_Done() {
    if (openCount == 0) return kNetFailed;
    if (--openCount == 0) serversLoggedInTo().clear();
    return kNetOk;
}

NetStatus NETGETCONNECTIONSTATE(std::string_view server) {
    const std::string name = properNameOf(server);
    if (name.empty()) return kNetNotLoggedIn;
    const bool loggedIn =
        name == Net_GetPrimaryServer() || serversLoggedInTo().contains(name) || hasMappedDrive(name);
    return loggedIn ? kNetLoggedIn : kNetNotLoggedIn;
}

NetStatus Net_LoginToNetwork(std::string_view user, std::string_view, std::string_view server) {
    const std::string name = properNameOf(server);
    if (name.empty() || !hasReachableShare(name)) return kNetFailed;
    const auto accounts = velnet::accountsOf(name);
    if (!accounts->isOfHost() && !accounts->users().contains(user)) return kNetFailed;
    serversLoggedInTo().insert(name);
    return kNetOk;
}

NetStatus Net_LogoutFromNetwork(std::string_view, std::string_view server) {
    return serversLoggedInTo().erase(properNameOf(server)) != 0 ? kNetOk : kNetFailed;
}

}  // namespace tamrel
