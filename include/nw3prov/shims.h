#pragma once

// Single calls of the NetWare client, which VELNW37O exports for other OS/2 components.
//
// They answer the client's code. Connection ID 0, or no such argument, means the default connection. An
// output that is not wanted may be null; name buffers hold kNw3NameBufferSize bytes.

#include "nw3prov/nw3prov.h"

namespace tamrel::netprov {

inline constexpr std::size_t kNw3VolumeNameBufferSize = 17;
inline constexpr std::size_t kNw3DescriptionBufferSize = 80;

TAMREL_EXPORT Status NW3_GETCONNECTIONID(const char* server, std::uint16_t* connection);
/// The two getters answer the ID, or 0 when there is none.
TAMREL_EXPORT std::uint16_t NW3_GETPREFERREDCONNECTIONID();
TAMREL_EXPORT std::uint16_t NW3_GETPRIMARYCONNECTIONID();
TAMREL_EXPORT void NW3_SETPREFERREDCONNECTIONID(std::uint16_t connection);
TAMREL_EXPORT Status NW3_ATTACHTOFILESERVER(const char* server, std::uint16_t* connection);
TAMREL_EXPORT Status NW3_DETACHFROMFILESERVER(std::uint16_t connection);

/// `loginTime` has 7 bytes and `address` 12, with the network number's high byte first.
TAMREL_EXPORT Status NW3_GETCONNECTIONINFORMATION(std::uint32_t number, char* name, std::uint16_t* type,
                                                  std::uint32_t* id, std::uint8_t* loginTime);
TAMREL_EXPORT Status NW3_GETINTERNETADDRESS(std::uint32_t number, std::uint8_t* address);
TAMREL_EXPORT Status NW3_GETOBJECTCONNECTIONNUMBERS(const char* name, std::uint16_t type,
                                                    std::uint16_t* count, std::uint32_t* numbers,
                                                    std::uint16_t capacity);

/// `id` goes in as the last object found and comes out as the next.
TAMREL_EXPORT Status NW3_SCANBINDERYOBJECT(std::uint16_t connection, const char* pattern, std::uint16_t type,
                                           std::uint32_t* id, char* name, std::uint16_t* foundType,
                                           std::uint8_t* hasProperties, std::uint8_t* flags,
                                           std::uint8_t* security);
TAMREL_EXPORT Status NW3_ISBINDERYOBJECTINSET(std::uint16_t connection, const char* name, std::uint16_t type,
                                              const char* property, const char* member,
                                              std::uint16_t memberType);
/// `data` has 128 bytes.
TAMREL_EXPORT Status NW3_READPROPERTYVALUE(std::uint16_t connection, const char* name, std::uint16_t type,
                                           const char* property, std::uint8_t segment, std::uint8_t* data,
                                           std::uint8_t* moreFollow, std::uint8_t* flags);
TAMREL_EXPORT Status NW3_GETBINDERYOBJECTNAME(std::uint16_t connection, std::uint32_t id, char* name,
                                              std::uint16_t* type);

TAMREL_EXPORT Status NW3_GETFILESERVERNAME(std::uint16_t connection, char* name);
TAMREL_EXPORT Status NW3_GETFILESERVERINFORMATION(char* name, std::uint8_t* majorVersion,
                                                  std::uint8_t* minorVersion, std::uint16_t* maxConnections,
                                                  std::uint16_t* connectionsInUse, std::uint16_t* volumeCount,
                                                  std::uint8_t* revision, std::uint8_t* faultToleranceLevel,
                                                  std::uint8_t* transactionLevel,
                                                  std::uint16_t* peakConnections);
TAMREL_EXPORT Status NW3_GETFILESERVERDESCRIPTIONSTRINGS(char* maker, char* revision, char* revisionDate,
                                                         char* notice);
TAMREL_EXPORT Status NW3_GETVOLUMENUMBER(const char* name, std::uint16_t* number);
TAMREL_EXPORT Status NW3_GETVOLUMEINFOWITHNUMBER(std::uint8_t number, char* name, std::uint16_t* totalBlocks,
                                                 std::uint16_t* sectorsPerBlock,
                                                 std::uint16_t* availableBlocks, std::uint16_t* totalEntries,
                                                 std::uint16_t* availableEntries, std::uint16_t* removable);

/// Sends in as many batches as the client needs, and leaves one result byte for each connection number.
TAMREL_EXPORT Status NW3_SENDBROADCASTMESSAGE(const char* text, const std::uint32_t* numbers,
                                              std::uint8_t* results, std::uint16_t count);
TAMREL_EXPORT Status NW3_BROADCASTTOCONSOLE(const char* text);

/// 0: it always is.
TAMREL_EXPORT Status NW3_IPXAVAILABLE();
TAMREL_EXPORT std::uint16_t NW3_SWAPWORD(std::uint16_t value);
TAMREL_EXPORT std::uint32_t NW3_SWAPLONG(std::uint32_t value);
/// The client is linked, not bound at run time, so there is nothing to clear.
TAMREL_EXPORT void NW3_CLEARFUNCTIONPOINTERS();

/// These answer kNotSupported.
TAMREL_EXPORT Status NW3_GETNETWORKSERIALNUMBER(Value, Value);
TAMREL_EXPORT Status NW3_ADDBINDERYOBJECTTOSET(Value, Value, Value, Value, Value, Value);
TAMREL_EXPORT Status NW3_VERIFYOBJECTPASSWORD(Value, Value, Value);

}  // namespace tamrel::netprov
