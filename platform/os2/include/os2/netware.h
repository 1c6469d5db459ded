#pragma once

// A stand-in for the NetWare client with its IPX and SPX libraries. It answers from the site's network file.
//
// The workstation starts out attached to the primary server and to every server that lists a connection of
// this machine. A connection ID names one such attachment; a connection number is a server's own count of the
// stations attached to it.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "base/network.h"
#include "os2/reply.h"

namespace tamrel::os2::netware {

inline constexpr Code kAlreadyAttached = 0x8800;
inline constexpr Code kInvalidConnection = 0x8801;
inline constexpr Code kNoFreeConnectionSlot = 0x8808;
inline constexpr Code kUnknownServer = 0x880A;
inline constexpr Code kNoConnectionToServer = 0x880F;
inline constexpr Code kInvalidDrive = 0x8834;
inline constexpr Code kInvalidVolume = 0x8998;
inline constexpr Code kBadDirectoryHandle = 0x899B;
inline constexpr Code kInvalidPath = 0x899C;
inline constexpr Code kNoSuchMember = 0x89EA;
inline constexpr Code kNoSuchSegment = 0x89EC;
inline constexpr Code kNoSuchProperty = 0x89FB;
inline constexpr Code kNoSuchObject = 0x89FC;
inline constexpr Code kBadStationNumber = 0x89FD;
inline constexpr Code kFailure = 0x89FF;

/// The answers of transactionTrackingState; a server without transactions answers 0.
inline constexpr Code kTransactionsAvailable = 0x89FF;
inline constexpr Code kTransactionsDisabled = 0x89FD;

using ConnectionId = std::uint16_t;  ///< 1 to kMaxAttachments
inline constexpr ConnectionId kMaxAttachments = 8;

// Attachments

TAMREL_API Code initialize();
TAMREL_API Reply<ConnectionId> findConnection(std::string_view server);
TAMREL_API Reply<ConnectionId> defaultConnection();
TAMREL_API Code setDefaultConnection(ConnectionId connection);
TAMREL_API Reply<ConnectionId> primaryConnection();
/// With kAlreadyAttached the value is valid too.
TAMREL_API Reply<ConnectionId> attach(std::string_view server);
TAMREL_API Code detach(ConnectionId connection);

// Stations

inline constexpr std::uint16_t kUserObject = 1;
inline constexpr std::uint16_t kGroupObject = 2;
inline constexpr std::uint16_t kFileServerObject = 4;
inline constexpr std::size_t kMaxNameLength = 47;

struct Object {
    std::uint32_t id = 0;
    std::uint16_t type = 0;
    std::string name;
};

/// Year - 1900, month, day, hour, minute, second, day of the week.
using DateAndTime = std::array<std::uint8_t, 7>;

struct Login {
    Object user;  ///< all zero at a station that is attached but not logged in
    DateAndTime time{};
};

struct InternetAddress {
    std::array<std::uint8_t, 4> network{};  ///< high byte first
    std::array<std::uint8_t, 6> node{};
    std::array<std::uint8_t, 2> socket{};
};

TAMREL_API Reply<std::uint16_t> ownConnectionNumber(ConnectionId connection);
TAMREL_API Reply<Login> loginAt(ConnectionId connection, std::uint32_t number);
TAMREL_API Reply<InternetAddress> internetAddressOf(ConnectionId connection, std::uint32_t number);
TAMREL_API Reply<std::vector<std::uint32_t>> connectionNumbersOf(ConnectionId connection,
                                                                 std::string_view name, std::uint16_t type);

// The bindery

inline constexpr std::uint32_t kScanStart = 0xFFFFFFFF;
inline constexpr std::string_view kEveryoneGroup = "EVERYONE";
inline constexpr std::string_view kGroupsProperty = "GROUPS_I'M_IN";

/// A piece of a set property: object IDs, high byte first, ended by 0 unless it is full.
struct PropertySegment {
    std::array<std::uint8_t, 128> data{};
    bool moreFollow = false;
    std::uint8_t flags = 0;
};

/// The next object behind `lastId`; kNoSuchObject at the end.
TAMREL_API Reply<Object> scanObject(ConnectionId connection, std::string_view pattern, std::uint16_t type,
                                    std::uint32_t lastId);
TAMREL_API Reply<Object> objectById(ConnectionId connection, std::uint32_t id);
/// Segments count from 1.
TAMREL_API Reply<PropertySegment> readProperty(ConnectionId connection, std::string_view name,
                                               std::uint16_t type, std::string_view property,
                                               std::uint8_t segment);
TAMREL_API Code isObjectInSet(ConnectionId connection, std::string_view name, std::uint16_t type,
                              std::string_view property, std::string_view member, std::uint16_t memberType);

// Servers and volumes

struct ServerInfo {
    std::string name;
    std::uint8_t majorVersion = 0;
    std::uint8_t minorVersion = 0;
    std::uint8_t revision = 0;
    std::uint8_t faultToleranceLevel = 0;
    std::uint8_t transactionLevel = 0;
    std::uint16_t maxConnections = 0;
    std::uint16_t connectionsInUse = 0;
    std::uint16_t peakConnections = 0;
    std::uint16_t volumeCount = 0;
};

TAMREL_API Reply<std::string> serverName(ConnectionId connection);
TAMREL_API Reply<ServerInfo> serverInfo(ConnectionId connection);
/// Maker, revision, revision date and notice, each of at most 79 characters.
TAMREL_API Reply<std::array<std::string, 4>> serverDescription(ConnectionId connection);
TAMREL_API Reply<DateAndTime> serverDateAndTime(ConnectionId connection);
TAMREL_API Reply<std::uint16_t> volumeNumber(ConnectionId connection, std::string_view name);
TAMREL_API Reply<NetworkVolume> volumeInfo(ConnectionId connection, std::uint8_t number);

// Messages

inline constexpr std::uint8_t kMessageDelivered = 0;
inline constexpr std::uint8_t kMessageNoSuchStation = 0xFD;

/// One result byte for each of `numbers`.
TAMREL_API Reply<std::vector<std::uint8_t>> broadcast(ConnectionId connection, std::string_view text,
                                                      std::span<const std::uint32_t> numbers);
TAMREL_API Code broadcastToConsole(ConnectionId connection, std::string_view text);
TAMREL_API Reply<std::uint8_t> broadcastMode(ConnectionId connection);
TAMREL_API Code setBroadcastMode(ConnectionId connection, std::uint8_t mode);

// Transactions

TAMREL_API Code transactionTrackingState(ConnectionId connection);
TAMREL_API Code setImplicitTransactionThresholds(ConnectionId connection, std::uint8_t logicalLocks,
                                                 std::uint8_t physicalLocks);
TAMREL_API Code beginTransaction(ConnectionId connection);
TAMREL_API Code endTransaction(ConnectionId connection);

// Drives and paths. A volume is the share of its name, and the handle of a mapped drive's directory is the
// drive's number (1 is A).

inline constexpr std::uint8_t kTransactionalAttribute = 0x10;

/// "\\SERVER\VOLUME\DIR" of a mapped drive, given by its number or its letter.
TAMREL_API Reply<std::string> driveRoot(std::uint16_t drive);
/// "VOLUME:DIR".
TAMREL_API Reply<std::string> directoryHandlePath(ConnectionId connection, std::uint8_t handle);
/// Of a file on an attached server, by its drive path or UNC path.
TAMREL_API Reply<std::uint8_t> extendedAttributes(std::string_view path);

// Protocols

struct ProtocolVersion {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
};

TAMREL_API Reply<ProtocolVersion> ipxVersion();
TAMREL_API Reply<ProtocolVersion> spxVersion();

}  // namespace tamrel::os2::netware
