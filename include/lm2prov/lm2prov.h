#pragma once

// VELLM27O: the network provider for LAN Manager 2. One thread at a time may call it.
//
// A null server is the workstation itself and an empty one the controller of the primary domain. In
// full-names mode users and groups are given and taken as "DOMAIN\name". Lists need a registration first, and
// an empty list counts as a failure.

#include "base/export.h"
#include "netprov/provider.h"

namespace tamrel::netprov {

/// The size of the buffer that LM2_VALIDATESERVERNAME works on.
inline constexpr std::size_t kLm2ServerBufferSize = 264;

TAMREL_EXPORT Status LM2_REGISTER(Value);
TAMREL_EXPORT Status LM2_UNREGISTER(Value);
TAMREL_EXPORT Status LM2_FUNCTIONSUPPORTED(std::uint32_t network, std::uint32_t number);
TAMREL_EXPORT EntryPoint LM2_GETFUNCTION(std::uint32_t network, std::uint32_t number);

// The workstation

TAMREL_EXPORT Status LM2_GETCURRENTUSERNAME(std::uint32_t network, const char* server, char* buffer,
                                            std::uint16_t size);
TAMREL_EXPORT Status LM2_GETMACHINENAME(char* buffer, std::uint16_t size);
/// Fills in the node only.
TAMREL_EXPORT Status LM2_GETINTNETADDRESS(std::uint32_t connectionNumber, InternetAddress* address);

// Users and groups. In full-names mode, listing those of another domain's server makes that domain the
// primary one.

TAMREL_EXPORT Status LM2_ISMEMBEROFGROUP(std::uint32_t network, const char* server, const char* group,
                                         const char* user);
TAMREL_EXPORT Status LM2_USERSENUM(std::uint32_t network, const char* server, Value data,
                                   Callback<NameRecord> callback);
/// Begins with the everyone group.
TAMREL_EXPORT Status LM2_GROUPSENUM(std::uint32_t network, const char* server, Value data,
                                    Callback<NameRecord> callback);
/// Reports the everyone group twice.
TAMREL_EXPORT Status LM2_GROUPSIMINENUM(std::uint32_t network, const char* server, const char* user,
                                        Value data, Callback<NameRecord> callback);
/// The callback that LM2_GROUPSIMINENUM hands to LM2_GROUPSENUM.
TAMREL_EXPORT std::uint32_t LM2_GROUPSIMINCALLBACK(NameRecord* record);
TAMREL_EXPORT Status LM2_GETEVERYONEGROUP(std::uint32_t network, char* buffer, std::uint16_t size);

// Servers and domains

/// Those of the primary domain, whatever server is named.
TAMREL_EXPORT Status LM2_SERVERSENUM(std::uint32_t network, const char* server, Value data,
                                     Callback<ServerRecord> callback);
TAMREL_EXPORT Status LM2_DOMAINSENUM(std::uint32_t network, Value data, Callback<ServerRecord> callback);
TAMREL_EXPORT Status LM2_GETPRIMARYSERVER(std::uint32_t network, char* buffer, std::uint16_t size);
TAMREL_EXPORT Status LM2_GETPRIMARYDOMAIN(std::uint32_t network, char* buffer, std::uint16_t size);
/// To `name`, to the domain of the server `name`, or, without a name, to the logon domain.
TAMREL_EXPORT Status LM2_SETPRIMARYDOMAIN(std::uint32_t network, const char* name, std::uint16_t isServer);
/// May answer the client's code for a controller that is not found.
TAMREL_EXPORT Status LM2_DOMAINSETFULLNAMES(std::uint32_t network, std::uint16_t on);
TAMREL_EXPORT Status LM2_GETLOGONDOMAIN(char* buffer, std::uint16_t size);
/// The domain of a server.
TAMREL_EXPORT Status LM2_SERVERGETINFO(const char* server, char* buffer, std::uint16_t size);
/// Gives the name its two backslashes; an empty one becomes the primary domain's controller.
TAMREL_EXPORT Status LM2_VALIDATESERVERNAME(char* server);

// The client's own calls, with its codes ("os2/lan_manager.h"); kFailed when the client lacks the call.

TAMREL_EXPORT Status LM2_NETWKSTAGETINFO(const char* server, std::uint16_t level, void* buffer,
                                         std::uint16_t size, std::uint16_t* totalSize);
TAMREL_EXPORT Status LM2_NETUSERENUM(const char* server, std::uint16_t level, void* buffer,
                                     std::uint16_t size, std::uint16_t* read, std::uint16_t* total);
TAMREL_EXPORT Status LM2_NETGROUPGETUSERS(const char* server, const char* group, std::uint16_t level,
                                          void* buffer, std::uint16_t size, std::uint16_t* read,
                                          std::uint16_t* total);
TAMREL_EXPORT Status LM2_NETGROUPENUM(const char* server, std::uint16_t level, void* buffer,
                                      std::uint16_t size, std::uint16_t* read, std::uint16_t* total);
TAMREL_EXPORT Status LM2_NETSERVERENUM2(const char* server, std::uint16_t level, void* buffer,
                                        std::uint16_t size, std::uint16_t* read, std::uint16_t* total,
                                        std::uint32_t serverTypes, const char* domain);
/// All servers of the primary domain.
TAMREL_EXPORT Status LM2_NETSERVERENUM(const char* server, std::uint16_t level, void* buffer,
                                       std::uint16_t size, std::uint16_t* read, std::uint16_t* total);
TAMREL_EXPORT Status LM2_NETGETDCNAME(const char* server, const char* domain, char* buffer,
                                      std::uint16_t size);

// These answer kNotSupported.

TAMREL_EXPORT Status LM2_MESSAGESEND(std::uint32_t network, const char* server, const char* user,
                                     const char* text, Value reserved);
TAMREL_EXPORT Status LM2_MESSAGEBUFFERSEND(std::uint16_t length, const char* text, const char* recipient,
                                           const char* server);
TAMREL_EXPORT Status LM2_GETCONNINFO2(Value, Value);
TAMREL_EXPORT Status LM2_GETCONNECTIONSTATE(Value, Value, Value);
TAMREL_EXPORT Status LM2_RESTORECONNECTIONSTATE(Value, Value, Value, Value);

}  // namespace tamrel::netprov
