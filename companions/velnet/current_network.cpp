#include "current_network.h"

#include "velnet/network.h"

namespace tamrel::velnet {

std::shared_ptr<const Network> currentNetwork() {
    const auto network = Network::current();
    return network ? *network : std::make_shared<const Network>(Network{.type = kNetworkNone});
}

std::shared_ptr<const Accounts> accountsOf(std::string_view server) {
    const auto network = currentNetwork();
    const NetworkServer* found = network->findServer(server);
    if (found == nullptr) return std::make_shared<const Accounts>();
    return {network, &found->accounts};
}

}  // namespace tamrel::velnet
