#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "netprov/provider.h"
#include "os2/reply.h"

namespace tamrel::lm2prov {

// What the provider remembers between calls: the domain that it works in, and how it writes names.
class DomainContext {
public:
    // The server that an enumeration asks, and what goes before each of its names.
    struct Scope {
        std::string server;
        std::string prefix;
    };

    static DomainContext& instance();

    bool usesFullNames() const { return fullNames_; }
    netprov::Status useFullNames(bool on);

    // Empty until it is set or asked for; the client then takes the workstation's own.
    const std::string& primaryDomain() const { return primaryDomain_; }
    netprov::Status ensurePrimaryDomain();
    netprov::Status setPrimaryDomain(std::string_view name, bool isServer);

    // Asks for the primary domain's controller and remembers it.
    os2::Reply<std::string> findPrimaryServer();

    std::optional<std::string> logonDomain();
    // The domains that the workstation named when its logon domain was first read.
    const std::vector<std::string>& knownDomains() const { return knownDomains_; }

    // A caller's server name as the client wants it; nothing when it is too long.
    std::optional<std::string> normalize(const char* server) const;
    // In full-names mode this moves into the server's domain.
    std::optional<Scope> enterScopeOf(const char* server);

private:
    bool fullNames_ = false;
    std::string primaryDomain_;
    std::string primaryServer_;
    std::vector<std::string> knownDomains_;
};

}  // namespace tamrel::lm2prov
