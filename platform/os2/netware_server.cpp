// A server's description, clock, volumes and transactions, and the drives that lead to it.

#include <algorithm>
#include <utility>

#include "base/drives.h"
#include "base/format.h"
#include "calls.h"
#include "netware_client.h"

namespace tamrel::os2::netware {
namespace {

constexpr std::uint8_t kMajorVersion = 3;
constexpr std::uint8_t kMinorVersion = 12;
constexpr std::uint16_t kMaxConnections = 1000;
constexpr std::uint16_t kDriveCount = 26;

// Empty unless the drive is mapped to a share.
std::string uncRootOf(std::uint16_t drive) {
    if (drive > UINT8_MAX) return "";
    const auto found = findDrive(static_cast<char>(drive <= kDriveCount ? 'A' + drive - 1 : drive));
    return found ? found->unc : "";
}

}  // namespace

Reply<std::string> serverName(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    return {kNoError, link->server->name};
}

Reply<ServerInfo> serverInfo(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    const auto inUse = static_cast<std::uint16_t>(link->stations().size());
    return {kNoError,
            {.name = link->server->name,
             .majorVersion = kMajorVersion,
             .minorVersion = kMinorVersion,
             .transactionLevel = link->server->tracksTransactions,
             .maxConnections = kMaxConnections,
             .connectionsInUse = inUse,
             .peakConnections = inUse,
             .volumeCount = static_cast<std::uint16_t>(link->server->volumes.size())}};
}

Reply<std::array<std::string, 4>> serverDescription(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    return {
        kNoError,
        {"Tamrel", formatText("%u.%u", kMajorVersion, kMinorVersion), "", "Described by the network file"}};
}

Reply<DateAndTime> serverDateAndTime(ConnectionId connection) {
    return {enter(__func__, connection).code, dateAndTimeOf(Clock::localNow())};
}

Reply<std::uint16_t> volumeNumber(ConnectionId connection, std::string_view name) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    const auto& volumes = link->server->volumes;
    const auto found = std::ranges::find(volumes, toUpper(name), &NetworkVolume::name);
    if (found == volumes.end()) return {kInvalidVolume};
    return {kNoError, static_cast<std::uint16_t>(found - volumes.begin())};
}

Reply<NetworkVolume> volumeInfo(ConnectionId connection, std::uint8_t number) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    if (number >= link->server->volumes.size()) return {kInvalidVolume};
    return {kNoError, link->server->volumes[number]};
}

Code transactionTrackingState(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    return link && link->server->tracksTransactions ? kTransactionsAvailable : link.code;
}

// No transaction ever begins by itself here, so there is nothing to keep.
Code setImplicitTransactionThresholds(ConnectionId connection, std::uint8_t, std::uint8_t) {
    return enter(__func__, connection).code;
}

Code beginTransaction(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    if (!link) return link.code;
    if (!link->server->tracksTransactions) return kTransactionsDisabled;
    return std::exchange(link->attachment->inTransaction, true) ? kFailure : kNoError;
}

Code endTransaction(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    if (!link) return link.code;
    return std::exchange(link->attachment->inTransaction, false) ? kNoError : kFailure;
}

Reply<std::string> driveRoot(std::uint16_t drive) {
    if (const Code code = enterCall(__func__)) return {code};
    const std::string root = uncRootOf(drive);
    return {root.empty() ? kInvalidDrive : kNoError, root};
}

Reply<std::string> directoryHandlePath(ConnectionId connection, std::uint8_t handle) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    const std::string root = handle <= kDriveCount ? uncRootOf(handle) : "";
    const auto parts = splitUncPath(root);
    if (!parts || !equalIgnoringCase(parts->server, link->server->name)) return {kBadDirectoryHandle};
    return {kNoError, formatText("%s:%s", parts->share, parts->rest)};
}

Reply<std::uint8_t> extendedAttributes(std::string_view path) {
    const std::string unc = toUncPath(path).valueOr("");
    const auto parts = splitUncPath(unc);
    if (!parts) return {kInvalidPath};
    const auto link = enter(__func__, *findConnection(parts->server));
    if (!link) return {link.code};
    const bool listed =
        link->server->transactionalFiles.contains(formatText("%s\\%s", parts->share, parts->rest));
    return {kNoError, listed ? kTransactionalAttribute : std::uint8_t{0}};
}

}  // namespace tamrel::os2::netware
