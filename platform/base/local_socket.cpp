/*
 * Carries whole messages between programs of one user on one machine, over Unix sockets whose
 * files lie in the workstation's private directory. Connecting and accepting both end in adopt,
 * which checks the user at the other end before a connection exists. Listening first takes a lock
 * and calls the name itself, to learn whether its socket file is alive or left over. The sockets
 * never block: receiving waits for input first, while the other calls answer kTimedOut at once.
 */
#include "base/local_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "base/clock.h"
#include "base/format.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
#include "host.h"

namespace tamrel {
namespace {

constexpr std::string_view kSuffix = ".socket";
constexpr std::int64_t kNamingWaitMilliseconds = 5000;

Descriptor newSocket() {
    return Descriptor(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
}

HostPath socketPath(std::string_view name) {
    return Workstation::privateDirectory() / std::string(name).append(kSuffix);
}

/// Calls bind or connect. An address holds only about a hundred bytes, so a deep directory is reached
/// through a descriptor.
Status callWithAddress(int (*call)(int, const sockaddr*, socklen_t), const Descriptor& socket,
                       std::string_view name) {
    if (!isValidFileName(name)) return Status::about(name, Error::kInvalidName);
    sockaddr_un address{.sun_family = AF_UNIX};
    // Outlives the branch below, because the /proc path leads through this descriptor until the
    // call is made.
    Descriptor directory;
    // sun_path has 108 bytes on Linux and storeText needs one for the NUL, so a path of 107 bytes
    // is used directly and one of 108 goes through the directory.
    if (const HostPath path = socketPath(name); !storeText(address.sun_path, path.native)) {
        directory = Descriptor(open(base::parentOf(path).c_str(), O_PATH | O_CLOEXEC));
        if (!storeText(address.sun_path,
                       formatText("/proc/self/fd/%d/%s%s", directory.number(), name, kSuffix)))
            return Status::about(name, Error::kTooLong);
    }
    if (call(socket.number(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return {};
    // The file is there but nobody listens. It counts as not found, which is what lets listen take
    // over a dead name.
    if (errno == ECONNREFUSED) return Status::about(name, Error::kFileNotFound);
    return errno == EAGAIN ? Status::about(name, Error::kTimedOut) : base::lastError(name);
}

/// Only one program at a time may find a name dead and take it over.
Result<Descriptor> lockNames() {
    const HostPath path = Workstation::privateDirectory() / "names.lock";
    Descriptor lock(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.isOpen()) return base::lastError(utf8ToAnsi(path.native));
    for (Backoff backoff(kNamingWaitMilliseconds);
         base::setLock(lock.number(), {}, F_WRLCK) == Error::kLockViolation;)
        if (!backoff.wait()) return Error::kTimedOut;
    return lock;
}

}  // namespace

Result<LocalConnection> LocalConnection::connect(std::string_view name) {
    Descriptor socket = newSocket();
    TAMREL_TRY(callWithAddress(::connect, socket, name));
    return adopt(std::move(socket));
}

Result<LocalConnection> LocalConnection::adopt(Descriptor socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // The kernel recorded these credentials when the peer connected or began to listen, so the
    // peer cannot make them up.
    if (getsockopt(socket.number(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid())
        return Error::kAccessDenied;
    return LocalConnection(std::move(socket), peer.pid);
}

Status LocalConnection::send(ByteView message) {
    // An empty message would reach the receiver as a count of 0, which it takes for the end of the
    // connection.
    if (message.empty() || message.size() > kMaxMessageSize) return Error::kInvalidArgument;
    // A packet goes whole or not at all, so no rest is left to send. Without MSG_NOSIGNAL, a peer
    // that has gone would raise SIGPIPE and end this program.
    if (::send(descriptor(), message.data(), message.size(), MSG_NOSIGNAL) >= 0) return {};
    return errno == EAGAIN ? Error::kTimedOut : Error::kEndOfFile;
}

Result<Bytes> LocalConnection::receive(std::int64_t milliseconds) {
    const int descriptors[] = {descriptor()};
    if (!waitUntilReadable(descriptors, milliseconds)) return Error::kTimedOut;
    Bytes message(kMaxMessageSize);
    const ssize_t count = recv(descriptor(), message.data(), message.size(), 0);
    if (count <= 0) return count < 0 && errno == EAGAIN ? Error::kTimedOut : Error::kEndOfFile;
    message.resize(count);
    return message;
}

Result<LocalListener> LocalListener::listen(std::string_view name) {
    TAMREL_ASSIGN(const Descriptor lock, lockNames());
    const Status call = LocalConnection::connect(name).status();
    // A timeout means that the queue of callers is full, so somebody does listen.
    if (call.ok() || call.error() == Error::kTimedOut) return Status::about(name, Error::kAlreadyExists);
    if (call.error() != Error::kFileNotFound) return call;

    // bind refuses a path that exists, even that of a dead socket.
    unlink(socketPath(name).c_str());
    Descriptor socket = newSocket();
    TAMREL_TRY(callWithAddress(bind, socket, name));
    // Done while the lock is held: between bind and listen a caller is refused, and another
    // program would take the name for dead.
    if (::listen(socket.number(), SOMAXCONN) != 0) return base::lastError(name);
    return LocalListener(std::move(socket), socketPath(name));
}

// Goes by the files alone, so a name left by a dead listener is listed too; an unreadable
// directory gives no names.
std::vector<std::string> LocalListener::names(std::string_view prefix) {
    std::vector<std::string> names;
    for (const std::string& file : base::listHostDirectory(Workstation::privateDirectory()).valueOr({}))
        if (file.starts_with(prefix) && file.ends_with(kSuffix))
            names.push_back(file.substr(0, file.size() - kSuffix.size()));
    return names;
}

LocalListener::~LocalListener() {
    // A forked child must not delete the name its parent still listens at. The socket is still
    // open here, so no other program can have found the name dead and replaced the file.
    if (descriptor_.isOpen() && owner_ == currentProcessId()) unlink(path_.c_str());
}

Result<LocalConnection> LocalListener::accept() {
    // accept4 does not pass on the listener's flags, so they are given again.
    Descriptor socket(accept4(descriptor(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
    if (!socket.isOpen()) return errno == EAGAIN ? Error::kTimedOut : base::errorFromErrno(errno);
    return LocalConnection::adopt(std::move(socket));
}

}  // namespace tamrel
