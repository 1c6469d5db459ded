// A connection is a lock on one byte of a file in the site, chosen at random. The file holds nothing but a
// random ID, which each connection record repeats: a byte that is free proves something only in the very file
// in which it was locked.

#include "velnet/connection.h"

#include <list>

#include "base/file.h"
#include "base/file_system.h"
#include "base/path.h"
#include "base/process.h"
#include "base/site.h"
#include "site_files.h"
#include "velnet/network.h"

namespace tamrel {
namespace {

using LockFileId = decltype(NetConnectionInfo::lockFileId);

constexpr std::uint16_t kNetFunctionGetConnectionInfo = 13;
constexpr std::uint64_t kFirstLockByte = 4096;  // clear of the ID, which is read
constexpr std::uint32_t kNumberCount = 1u << 30;
constexpr int kMaxAttempts = 16;

ByteRange lockByteOf(std::uint32_t number) {
    return {kFirstLockByte + number, 1};
}

// The file appears with its ID or not at all.
Status createLockFile(const std::string& path) {
    TAMREL_TRY(createDirectories(directoryOf(path)));
    TAMREL_ASSIGN(FileReplacement replacement, FileReplacement::begin(path));
    TAMREL_TRY(replacement.file().write(bytesOf(std::array{randomNumber(), randomNumber()})));
    const Status status = replacement.commitAsNew();
    return status.error() == Error::kAlreadyExists ? Status() : status;
}

struct Connection {
    ProcessId process;
    HostPath site;
    HostPath workstation;
    File lock;
    NetConnectionInfo info;

    // A forked child has the parent's list, but is another station.
    bool isOurs() const {
        return process == currentProcessId() && site == Site::root() && workstation == Workstation::root();
    }
};

Result<Connection> connect() {
    const std::string path = velnet::connectionLockPath();
    if (!fileExists(path)) TAMREL_TRY(createLockFile(path));
    TAMREL_ASSIGN(File file, File::open(path, {Access::kReadWrite}));

    const Workstation::Identity identity = Workstation::identity();
    NetConnectionInfo info{.network = identity.network, .node = identity.node, .loginTime = Timestamp::now()};
    info.userName.assignCut(identity.user);
    TAMREL_TRY(file.readExactlyAt(0, info.lockFileId));

    Status locked = Error::kLockViolation;
    for (int attempt = 0; attempt < kMaxAttempts && locked.error() == Error::kLockViolation; ++attempt) {
        info.number = static_cast<std::uint32_t>(1 + randomNumber() % kNumberCount);
        locked = file.tryLock(lockByteOf(info.number));
    }
    TAMREL_TRY(locked);
    return Connection{currentProcessId(), Site::root(), Workstation::root(), std::move(file), info};
}

Result<NetConnectionInfo> ownConnection() {
    static std::list<Connection> connections;
    for (const Connection& connection : connections)
        if (connection.isOurs()) return connection.info;
    TAMREL_ASSIGN(Connection connection, connect());
    return connections.emplace_back(std::move(connection)).info;
}

// Through an open of its own, to which this process's connection looks like any other.
Result<bool> isAlive(const NetConnectionInfo& connection) {
    TAMREL_ASSIGN(const File file, File::open(velnet::connectionLockPath()));
    LockFileId id;
    TAMREL_TRY(file.readExactlyAt(0, id));
    if (id != connection.lockFileId) return Error::kInvalidData;
    return file.isLockedByOther(lockByteOf(connection.number));
}

NetStatus checkCall(std::uint16_t function, const NetConnectionInfo& connection) {
    if (Net_FunctionSupported(function) != kNetOk) return kNetNotSupported;
    return connection.size == sizeof connection ? kNetOk : kNetBadRecordSize;
}

}  // namespace

NetStatus Net_GetConnectionInfo(std::string_view, NetConnectionInfo& connection) {
    if (const NetStatus status = checkCall(kNetFunctionGetConnectionInfo, connection); status != kNetOk)
        return status;
    const auto own = ownConnection();
    if (!own) return kNetFailed;
    connection = *own;
    return kNetOk;
}

NetStatus Net_VerifyConnection(std::string_view, const NetConnectionInfo& connection) {
    if (const NetStatus status = checkCall(kNetFunctionVerifyConnection, connection); status != kNetOk)
        return status;
    const Result<bool> alive = isAlive(connection);
    if (!alive) return kNetFailed;
    return *alive ? kNetOk : kNetConnectionChanged;
}

}  // namespace tamrel
