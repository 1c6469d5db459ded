/*
 * Keeps the provider's idea of its current domain, that domain's controller and the way names are
 * written. Callers reach the one shared context through instance(), which may reset it first.
 * Setting a domain and finding its controller are separate steps, and the second uses the result
 * of the first. Enumerations enter through enterScopeOf, which can change the remembered domain as
 * a side effect.
 */
#include "domain_context.h"

#include "base/site.h"
#include "base/text.h"
#include "queries.h"

namespace tamrel::lm2prov {
namespace {

using netprov::kFailed;
using netprov::kOk;

constexpr std::size_t kMaxNameLength = 259;
constexpr std::size_t kDomainListSpace = 260;  // for names and their terminators
constexpr std::string_view kServerPrefix = "\\\\";

// Lists the LAN group first, then the logon domain if it differs, then the others. Each name costs
// its length plus a terminator: with 250 used, a name of 8 still fits (259) but one of 9 reaches
// 260 and is skipped. A skipped name does not end the list, so a shorter one after it may still
// get in. The first name is taken whatever its length.
std::vector<std::string> domainsOf(const WorkstationFacts& facts) {
    std::vector<std::string> domains;
    std::size_t used = 0;
    const auto add = [&](const std::string& name) {
        if (name.empty() || (!domains.empty() && used + name.size() + 1 >= kDomainListSpace)) return;
        domains.push_back(name);
        used += name.size() + 1;
    };
    add(facts.lanGroup);
    if (facts.logonDomain != facts.lanGroup) add(facts.logonDomain);
    for (const std::string& name : splitWords(facts.otherDomains)) add(name);
    return domains;
}

}  // namespace

// The two roots are compared on every call. A change resets the object in place, so references
// obtained earlier then see the new, empty state.
DomainContext& DomainContext::instance() {
    // What it remembers was read from one site's network and one workstation's settings; another pair
    // starts afresh, so that nothing of one leaks into the other.
    static DomainContext context;
    static std::string readFrom;
    std::string current = Site::root().native + '\n' + Workstation::root().native;
    if (current != readFrom) {
        context = DomainContext();
        readFrom = std::move(current);
    }
    return context;
}

// The mode is stored before the network is asked and stays set even when an error is returned.
// Switching it off clears the domain, so the controller is then sought for an empty name.
netprov::Status DomainContext::useFullNames(bool on) {
    fullNames_ = on;
    if (!on)
        primaryDomain_.clear();
    else if (const netprov::Status status = ensurePrimaryDomain(); status != kOk)
        return status;
    return findPrimaryServer().code;
}

netprov::Status DomainContext::ensurePrimaryDomain() {
    return primaryDomain_.empty() ? setPrimaryDomain({}, false) : kOk;
}

// An empty name selects the logon domain, a plain name is taken as it stands, and a server is
// asked for its LAN group. The remembered domain changes after the length check, so a failure
// leaves the old one in place.
netprov::Status DomainContext::setPrimaryDomain(std::string_view name, bool isServer) {
    std::optional<std::string> domain;
    if (name.empty())
        domain = logonDomain();
    else if (!isServer)
        domain = name;
    else if (const auto server = normalize(std::string(name).c_str()))
        if (const auto facts = askWorkstation(*server)) domain = facts->lanGroup;

    if (!domain || domain->size() > kMaxNameLength) return kFailed;
    primaryDomain_ = *domain;
    return kOk;
}

// A failed query keeps the earlier server and hands its code to the caller.
os2::Reply<std::string> DomainContext::findPrimaryServer() {
    auto controller = askController(primaryDomain_);
    if (controller) primaryServer_ = *controller;
    return controller;
}

// The known domains are filled by the first answer that names a home domain; later calls read the
// workstation again but leave that list alone.
std::optional<std::string> DomainContext::logonDomain() {
    const auto facts = askWorkstation();
    if (!facts) return std::nullopt;
    if (!facts->homeDomain().empty() && knownDomains_.empty()) knownDomains_ = domainsOf(*facts);
    return facts->homeDomain();
}

// Null and empty differ: null becomes an empty name, which askWorkstation takes as this
// workstation, while empty asks for the primary domain's controller. "SRV" becomes "\\SRV", and a
// name that has the prefix is returned unchanged.
std::optional<std::string> DomainContext::normalize(const char* server) const {
    if (server == nullptr) return "";
    const std::string name = server;
    if (name.size() > kMaxNameLength) return std::nullopt;
    if (name.empty()) return askController(primaryDomain_).value;
    return name.starts_with(kServerPrefix) ? name : std::string(kServerPrefix) + name;
}

std::optional<DomainContext::Scope> DomainContext::enterScopeOf(const char* server) {
    auto name = normalize(server);
    if (!name) return std::nullopt;
    if (!fullNames_) return Scope{*name, ""};

    if (!equalIgnoringCase(*name, primaryServer_)) {
        // The domain has to be set first, because findPrimaryServer asks about whatever domain is
        // remembered. If either step fails, the named server is used and its names get no prefix.
        if (setPrimaryDomain(*name, true) != kOk || !findPrimaryServer()) return Scope{*name, ""};
        name = primaryServer_;
    }
    // With the primary domain DOM the prefix is "DOM\". The server may be the domain's controller
    // instead of the one the caller named.
    return Scope{*name, primaryDomain_ + '\\'};
}

}  // namespace tamrel::lm2prov
