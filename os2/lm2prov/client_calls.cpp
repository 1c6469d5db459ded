// The exports that pass straight on to the LAN Manager client.

#include "domain_context.h"
#include "lm2prov/lm2prov.h"
#include "netprov/provider_support.h"
#include "os2/lan_manager.h"

namespace tamrel::netprov {
namespace {

namespace lanman = os2::lanman;

// Looks the procedure up on each call and answers kFailed when there is none. The cast is
// unchecked, so the type given as Procedure must be the one that belongs to the name. The
// arguments are passed by value in the order of that type's parameters.
template <typename Procedure, typename... Arguments>
Status callByName(std::string_view name, Arguments... arguments) {
    const auto procedure = reinterpret_cast<Procedure>(lanman::findProcedure(name));
    return procedure != nullptr ? procedure(arguments...) : kFailed;
}

}  // namespace

// Calls the client directly instead of through callByName, so the status is the client's own.
// askWorkstation uses it twice, first with a null buffer of size 0 to learn the total.
Status LM2_NETWKSTAGETINFO(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                           std::uint16_t* totalSize) {
    return lanman::NetWkstaGetInfo(server, level, buffer, size, totalSize);
}

Status LM2_NETUSERENUM(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                       std::uint16_t* read, std::uint16_t* total) {
    return lanman::NetUserEnum(server, level, buffer, size, read, total);
}

Status LM2_NETGROUPGETUSERS(const char* server, const char* group, std::uint16_t level, void* buffer,
                            std::uint16_t size, std::uint16_t* read, std::uint16_t* total) {
    return callByName<lanman::NetGroupGetUsers>("NetGroupGetUsers", server, group, level, buffer, size, read,
                                                total);
}

Status LM2_NETGROUPENUM(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                        std::uint16_t* read, std::uint16_t* total) {
    return callByName<lanman::NetGroupEnum>("NetGroupEnum", server, level, buffer, size, read, total);
}

// Both the server and the domain listings end here; they differ in the server types and the domain
// they pass.
Status LM2_NETSERVERENUM2(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                          std::uint16_t* read, std::uint16_t* total, std::uint32_t serverTypes,
                          const char* domain) {
    return callByName<lanman::NetServerEnum2>("NetServerEnum2", server, level, buffer, size, read, total,
                                              serverTypes, domain);
}

// The caller's server is ignored and the question goes out with a null one. It covers all server
// types in the remembered primary domain, which is passed as an empty string while none is set.
// The parameters after the level match ListCall, so that LM2_SERVERSENUM can bind the first two
// and hand the rest to askNames.
Status LM2_NETSERVERENUM(const char*, std::uint16_t level, void* buffer, std::uint16_t size,
                         std::uint16_t* read, std::uint16_t* total) {
    return LM2_NETSERVERENUM2(nullptr, level, buffer, size, read, total, lanman::kAllServerTypes,
                              lm2prov::DomainContext::instance().primaryDomain().c_str());
}

// askController comes through here with a null server. Both names go through textOf before their
// addresses are passed on.
Status LM2_NETGETDCNAME(const char* server, const char* domain, char* buffer, std::uint16_t size) {
    return lanman::NetGetDCName(textOf(server).data(), textOf(domain).data(), buffer, size);
}

}  // namespace tamrel::netprov
