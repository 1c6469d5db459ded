#pragma once

#include <memory>
#include <string_view>

#include "base/network.h"

namespace tamrel::velnet {

// The site's network. A malformed network file counts as no network, of type 0 and without servers.
std::shared_ptr<const Network> currentNetwork();

// Those of a server; none of one that is not known.
std::shared_ptr<const Accounts> accountsOf(std::string_view server);

}  // namespace tamrel::velnet
