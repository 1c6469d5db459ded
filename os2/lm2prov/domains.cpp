// Servers and domains.

#include <functional>

#include "domain_context.h"
#include "lm2prov/lm2prov.h"
#include "netprov/provider_support.h"
#include "os2/lan_manager.h"
#include "queries.h"

namespace tamrel::netprov {
namespace {

using namespace lm2prov;
using namespace os2::lanman;

// Stops as soon as report answers false. The record's name points into the caller's vector, so it
// is good only while that vector lives.
void reportServers(const std::vector<std::string>& names, std::uint32_t network, Value data,
                   Callback<ServerRecord> callback) {
    for (const std::string& name : names)
        if (!report(callback, ServerRecord{.name = name.c_str(), .data = data, .network = network})) return;
}

// Has the shape of ListCall. It goes to the longer call directly because LM2_NETSERVERENUM would
// fix the type to all servers and add the primary domain.
os2::Code enumerateDomains(void* buffer, std::uint16_t size, std::uint16_t* read, std::uint16_t* total) {
    return LM2_NETSERVERENUM2(nullptr, kNameLevel, buffer, size, read, total, kDomainEnumeration, nullptr);
}

}  // namespace

// The bound null and level leave just the four arguments that askNames supplies. When the query
// fails the list is empty, so no callback is made and the code alone tells of it.
Status LM2_SERVERSENUM(std::uint32_t network, const char*, Value data, Callback<ServerRecord> callback) {
    const auto servers = askNames(kServerEntrySize, std::bind_front(LM2_NETSERVERENUM, nullptr, kNameLevel));
    reportServers(*servers, network, data, callback);
    return servers.code;
}

// The known domains are there only if the logon domain was read earlier. Names from either source
// make the result kOk, even when the query itself failed; with no names the query's code is
// returned. The reference avoids a copy and stays valid because both lists outlive the loop.
Status LM2_DOMAINSENUM(std::uint32_t network, Value data, Callback<ServerRecord> callback) {
    const auto listed = askNames(kServerEntrySize, enumerateDomains);
    // Older networks cannot list their domains; there the workstation's own list has to do.
    const std::vector<std::string>& domains = listed ? *listed : DomainContext::instance().knownDomains();
    reportServers(domains, network, data, callback);
    return domains.empty() ? listed.code : kOk;
}

// The strict comparison leaves room for the terminator: a name of 10 characters needs a size of at
// least 11.
Status LM2_GETPRIMARYSERVER(std::uint32_t, char* buffer, std::uint16_t size) {
    const auto controller = DomainContext::instance().findPrimaryServer();
    return controller && controller->size() < size ? copyOut(*controller, buffer, size) : kFailed;
}

// A null buffer succeeds at once, without a query. Otherwise the domain is looked up on first use
// and remembered.
Status LM2_GETPRIMARYDOMAIN(std::uint32_t, char* buffer, std::uint16_t size) {
    if (buffer == nullptr) return kOk;
    DomainContext& context = DomainContext::instance();
    const Status status = context.ensurePrimaryDomain();
    return status == kOk ? copyOut(context.primaryDomain(), buffer, size) : status;
}

// An empty name goes back to the logon domain, whatever isServer says.
Status LM2_SETPRIMARYDOMAIN(std::uint32_t, const char* name, std::uint16_t isServer) {
    return DomainContext::instance().setPrimaryDomain(textOf(name), isServer != 0);
}

Status LM2_DOMAINSETFULLNAMES(std::uint32_t, std::uint16_t on) {
    return DomainContext::instance().useFullNames(on != 0);
}

Status LM2_GETLOGONDOMAIN(char* buffer, std::uint16_t size) {
    const auto domain = DomainContext::instance().logonDomain();
    return domain ? copyOut(*domain, buffer, size) : kFailed;
}

// The answer is the LAN group of the server. A null server means this workstation, an empty one
// the primary domain's controller, and a name that is too long fails before anything is asked
// about it.
Status LM2_SERVERGETINFO(const char* server, char* buffer, std::uint16_t size) {
    const auto name = DomainContext::instance().normalize(server);
    const auto facts = name ? askWorkstation(*name) : std::nullopt;
    return facts ? copyOut(facts->lanGroup, buffer, size) : kFailed;
}

// Rewrites the name in place, so the caller's buffer must hold kLm2ServerBufferSize bytes however
// short the name is. Normalizing builds a separate string first, which makes it possible to
// overwrite the input.
Status LM2_VALIDATESERVERNAME(char* server) {
    const auto name = DomainContext::instance().normalize(server);
    return name ? copyOut(*name, server, kLm2ServerBufferSize) : kFailed;
}

}  // namespace tamrel::netprov
