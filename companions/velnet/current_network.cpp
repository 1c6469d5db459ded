#include "current_network.h"

#include "velnet/network.h"

namespace tamrel::velnet {

std::shared_ptr<const Network> currentNetwork() {
    const auto network = Network::current();
    return network ? *network : std::make_shared<const Network>(Network{.type = kNetworkNone});
}

Accounts accountsOf(std::string_view server) {
    const auto network = currentNetwork();
    const NetworkServer* found = network->findServer(server);
    return found != nullptr ? found->accounts : Accounts();
}

}  // namespace tamrel::velnet
