/*
 * Fills a requester from the network: the logged-on user's name, or failing that the machine's, in
 * upper case except on Vines, and converted to OEM.
 */
#include "requester.h"

#include "velnet/network.h"

namespace tamrel::vellsl {

Requester Requester::current(std::string_view server) {
    std::string name = Net_GetCurrentUserName(server);
    Requester requester{.isWorkstationName = name.empty(), .node = Net_GetNodeAddress()};
    if (requester.isWorkstationName) name = Net_GetMachineName();
    requester.name.assignCut(ansiToOem(Net_GetNetworkType() == kNetworkVines ? name : toUpper(name)));
    return requester;
}

}  // namespace tamrel::vellsl
