#include "velnet/network.h"

#include <algorithm>

#include "base/process.h"
#include "base/site.h"
#include "current_network.h"

namespace tamrel {
namespace {

using velnet::accountsOf;
using velnet::currentNetwork;

// The numbers, in the provider interface, of the calls that this library has.
constexpr std::uint16_t kOfferedFunctions[] = {6,  7,  8,  9,  11, 12, 13, 14, 15,
                                               16, 17, 18, 19, 22, 62, 63, 66};

std::vector<std::string> withEveryone(NameSet groups) {
    groups.insert(Net_GetEveryoneGroup());
    return {groups.begin(), groups.end()};
}

}  // namespace

NetStatus Net_FunctionSupported(std::uint16_t number) {
    const bool offered = std::ranges::count(kOfferedFunctions, number) != 0;
    return offered && !currentNetwork()->unsupportedFunctions.contains(number) ? kNetOk : kNetNotSupported;
}

NetworkType Net_GetNetworkType() {
    return static_cast<NetworkType>(currentNetwork()->type);
}

// One login serves all servers.
std::string Net_GetCurrentUserName(std::string_view) {
    return Workstation::identity().user;
}

std::string Net_GetMachineName() {
    return Workstation::identity().machine;
}

NetAddress Net_GetNodeAddress() {
    const Workstation::Identity identity = Workstation::identity();
    return {identity.network, identity.node};
}

std::string Net_GetPrimaryServer() {
    return currentNetwork()->primaryServer;
}

std::string Net_GetEveryoneGroup() {
    const NetworkType type = Net_GetNetworkType();
    return type == kNetworkLanManager || type == kNetworkLanManagerDomains ? "(EVERYONE)" : "EVERYONE";
}

Timestamp Net_GetServerDateAndTime() {
    return Timestamp::now();
}

std::vector<std::string> Net_ServersEnum() {
    const auto network = currentNetwork();
    std::vector<std::string> names;
    for (const auto& [name, server] : network->servers) names.push_back(name);
    return names;
}

std::vector<std::string> Net_UsersEnum(std::string_view server) {
    const auto accounts = accountsOf(server);
    NameSet users = accounts->users();
    // The workstation's settings may name a user whom the host does not know.
    if (const std::string user = Net_GetCurrentUserName(); accounts->isOfHost() && !user.empty())
        users.insert(user);
    return {users.begin(), users.end()};
}

std::vector<std::string> Net_GroupsEnum(std::string_view server) {
    return withEveryone(accountsOf(server)->groups());
}

std::vector<std::string> Net_GroupsImInEnum(std::string_view server, std::string_view user) {
    if (user.empty()) return {};
    return withEveryone(accountsOf(server)->groupsOf(user));
}

bool Net_IsMemberOfGroup(std::string_view server, std::string_view group, std::string_view user) {
    if (user.empty()) return false;
    return equalIgnoringCase(group, Net_GetEveryoneGroup()) ||
           accountsOf(server)->groupsOf(user).contains(group);
}

std::uint16_t NETISMEMBEROFGROUP(std::uint16_t, const char* server, const char* group, const char* user) {
    return Net_IsMemberOfGroup(textOf(server), textOf(group), textOf(user)) ? kNetOk : kNetNotMember;
}

std::string Net_ResolveSearchContext(std::string_view text) {
    if (text.size() < 3 || !text.starts_with('%') || !text.ends_with('%')) return std::string(text);
    return environmentVariable(text.substr(1, text.size() - 2)).value_or(std::string(text));
}

}  // namespace tamrel
