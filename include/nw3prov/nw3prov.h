#pragma once

// VELNW37O: the network provider for NetWare 3.
//
// A null or empty server means that of the default connection. "Client's code" marks the functions that pass
// on the NetWare client's own error codes ("os2/netware.h").

#include "base/export.h"
#include "netprov/provider.h"

namespace tamrel::netprov {

/// The sizes of buffers that come without a size argument.
inline constexpr std::size_t kNw3NameBufferSize = 48;
inline constexpr std::size_t kNw3PathBufferSize = 256;

TAMREL_EXPORT Status NW3_REGISTER(Value);
TAMREL_EXPORT Status NW3_UNREGISTER(Value);
TAMREL_EXPORT Status NW3_FUNCTIONSUPPORTED(std::uint32_t network, std::uint32_t number);
TAMREL_EXPORT EntryPoint NW3_GETFUNCTION(std::uint32_t network, std::uint32_t number);

// Users, groups and servers

TAMREL_EXPORT Status NW3_ISMEMBEROFGROUP(std::uint32_t network, const char* server, const char* group,
                                         const char* user);
/// Client's code.
TAMREL_EXPORT Status NW3_GROUPSIMINENUM(std::uint32_t network, const char* server, const char* user,
                                        Value data, Callback<NameRecord> callback);
/// These three answer kOk also when the server cannot be asked.
TAMREL_EXPORT Status NW3_GROUPSENUM(std::uint32_t network, const char* server, Value data,
                                    Callback<NameRecord> callback);
TAMREL_EXPORT Status NW3_USERSENUM(std::uint32_t network, const char* server, Value data,
                                   Callback<NameRecord> callback);
TAMREL_EXPORT Status NW3_SERVERSENUM(std::uint32_t network, const char* server, Value data,
                                     Callback<ServerRecord> callback);
TAMREL_EXPORT Status NW3_GETEVERYONEGROUP(std::uint32_t network, char* buffer, std::uint16_t size);

// Connections

/// These five give the client's code.
TAMREL_EXPORT Status NW3_GETCURRENTUSERNAME(std::uint32_t network, const char* server, char* buffer,
                                            std::uint16_t size);
TAMREL_EXPORT Status NW3_GETCONNECTIONINFO(std::uint32_t network, const char* server,
                                           ConnectionRecord* record);
TAMREL_EXPORT Status NW3_GETCONNINFO2(std::uint16_t connectionNumber, ConnectionRecord2* record);
/// Connection number 0 is the workstation's own.
TAMREL_EXPORT Status NW3_GETINTNETADDRESS(std::uint32_t connectionNumber, InternetAddress* address);
TAMREL_EXPORT Status NW3_GETSERVERNAME(char* name);

/// kOk while the same user is logged in since the same time at the same address, else kConnectionChanged.
TAMREL_EXPORT Status NW3_VERIFYCONNECTION(std::uint32_t network, const char* server,
                                          const ConnectionRecord* record);
TAMREL_EXPORT Status NW3_GETNICADDRESS(std::uint32_t network, AddressRecord* address);
TAMREL_EXPORT Status NW3_GETPRIMARYSERVER(std::uint32_t network, char* buffer, std::uint16_t size);
/// The primary connection's ID, and our number on the default connection; 0 when there is none.
TAMREL_EXPORT std::uint8_t NW3_GETPRIMESERVER();
TAMREL_EXPORT std::uint16_t NW3_GETCONNECTIONNUMBER();
TAMREL_EXPORT Status NW3_ATTACH(std::uint32_t network, const char* server, Value, Value);
TAMREL_EXPORT Status NW3_DETACH(std::uint32_t network, const char* server);
TAMREL_EXPORT Status NW3_GETIPXSPXVERSION(std::uint32_t network, std::uint8_t* ipxMajor,
                                          std::uint8_t* ipxMinor, std::uint8_t* spxMajor,
                                          std::uint8_t* spxMinor);

// Messages

TAMREL_EXPORT Status NW3_MESSAGESEND(std::uint32_t network, const char* server, const char* user,
                                     const char* text, Value reserved);
TAMREL_EXPORT Status NW3_MESSAGESENDALL(std::uint32_t network, const char* server, const char* text,
                                        Value reserved);
TAMREL_EXPORT Status NW3_MESSAGESENDTOCONSOLE(std::uint32_t network, const char* server, const char* text,
                                              Value reserved);
TAMREL_EXPORT std::uint8_t NW3_GETBROADCASTMODE();
/// Answers the mode given.
TAMREL_EXPORT std::uint8_t NW3_SETBROADCASTMODE(std::uint8_t mode);

// The server's clock, volumes, paths and transactions

/// Client's code.
TAMREL_EXPORT Status NW3_GETSERVERDATEANDTIME(std::uint32_t network, ServerTime* time);
TAMREL_EXPORT Status NW3_VOLENUM(std::uint32_t network, const char* server, Value data,
                                 Callback<VolumeRecord> callback);
/// The caller sets the record's size.
TAMREL_EXPORT Status NW3_VOLGETINFO(std::uint32_t network, const char* server, const char* volume,
                                    VolumeRecord* record);
/// These two give the client's code, and kFailed for a path that does not fit.
TAMREL_EXPORT Status NW3_GETDIRPATHHANDLE(std::uint8_t directoryHandle, char* path);
TAMREL_EXPORT Status NW3_GETUNCFROMLETTER(std::uint16_t drive, char* buffer, std::uint16_t size);
/// 0 when the file cannot be asked.
TAMREL_EXPORT std::uint8_t NW3_GETEXTATTRIBUTES(const char* path);
TAMREL_EXPORT Status NW3_SETTTSIMPLICITOFF();
/// 1 or 0.
TAMREL_EXPORT std::uint16_t NW3_CHECKTTSAVAIL();
TAMREL_EXPORT Status NW3_STARTTRANSACTION();
TAMREL_EXPORT Status NW3_ENDTRANSACTION();

// These answer kNotSupported.

TAMREL_EXPORT Status NW3_MAPROOTTOPATH(Value, Value, Value);
TAMREL_EXPORT Status NW3_VALIDATEPASSWORD(Value, Value, Value);
TAMREL_EXPORT Status NW3_LOGINTONETWORK(Value, Value, Value, Value);
TAMREL_EXPORT Status NW3_LOGOUTFROMNETWORK(Value, Value, Value);
TAMREL_EXPORT Status NW3_ADDMEMBERTOGROUP(Value, Value, Value, Value);
TAMREL_EXPORT Status NW3_GETCONNECTIONSTATE(Value, Value, Value);
TAMREL_EXPORT Status NW3_RESTORECONNECTIONSTATE(Value, Value, Value, Value);

}  // namespace tamrel::netprov
