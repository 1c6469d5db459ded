#include "turns.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include "base/clock.h"
#include "host.h"
#include "host_names.h"
#include "machine_locks.h"
#include "renaming.h"
#include "sharing.h"

namespace tamrel::base {
namespace {

/// The place of one that came at microsecond T of the host's time is this offset plus T. Such times now
/// need 51 bits, which leaves room for a few hundred years.
constexpr std::uint64_t kPlaces = std::uint64_t{1} << 53;
constexpr ByteRange kWholeQueue{0, kPlaces << 1};
/// The head of the queue is first looked for so soon, and then once every wait: long enough for nearly every
/// turn to come before anybody looks.
constexpr std::int64_t kFirstLookMilliseconds = 1000;
/// A newcomer that finds its place taken takes the next one; one that finds so many taken meets the last
/// one out, who keeps all places for a moment while it deletes the queue.
constexpr int kPlacesTried = 16;
constexpr std::int64_t kArrivalWaitMilliseconds = 1000;

std::uint64_t hostMicroseconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1'000'000 +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000;
}

/// Tries to lock places that this updater does not hold, and leaves nothing locked when it is refused. Over
/// SMB a refusal (EAGAIN, where the server's own is EACCES) can come after the server has granted the lock:
/// the kernel's client asks the server first and its own table of locks next. The server refuses an
/// exclusive lock on a range even to the open that holds it, so a lock left so would make those places seem
/// taken for as long as this one waits.
Error tryToLock(int queue, ByteRange places, short type) {
    const Error error = setLock(queue, places, type);
    if (error == Error::kLockViolation) setLock(queue, places, F_UNLCK);
    return error;
}

/// Whether nobody holds a place before `end`, by trying to lock them all for a moment; nothing if the host
/// cannot tell.
std::optional<bool> isFreeBelow(int queue, short type, std::uint64_t end) {
    const ByteRange places{kPlaces, end};
    const Error error = tryToLock(queue, places, type);
    if (error == Error::kLockViolation) return false;
    if (error != Error::kNone) return std::nullopt;
    setLock(queue, places, F_UNLCK);
    return true;
}

/// A second open of the queue, which a waiter over a file server looks through with shared locks. Over SMB
/// the unlock of a lock granted so has been seen to be refused as well; a shared lock left behind keeps out
/// neither this open's next looks nor the places of those who come later, and it ends when this open is
/// closed, at the end of the wait.
Descriptor openForLooking(const HostPath& path, FileId id) {
    Descriptor queue = openHostFile(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    struct stat status;
    if (!queue.isOpen() || fstat(queue.number(), &status) != 0 || idOf(status) != id) return Descriptor();
    return queue;
}

/// Opens the queue, or makes it: nothing if neither can be done.
Descriptor openQueue(const HostPath& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        Descriptor queue = openHostFile(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (queue.isOpen() || errno != ENOENT) return queue;
        const DirectoryChange change(path);
        queue = openHostFile(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (queue.isOpen()) {
            change.added();
            shareWithGroup(path);
            return queue;
        }
        if (errno != EEXIST) return queue;
    }
    return Descriptor();
}

}  // namespace

Result<Turn> Turn::await(const HostPath& queuePath, std::string_view subject, std::int64_t waitMilliseconds) {
    Turn turn = [&] {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Descriptor queue = openQueue(queuePath);
            struct stat status;
            if (!queue.isOpen() || fstat(queue.number(), &status) != 0 || !S_ISREG(status.st_mode))
                return Turn();
            std::optional<std::uint64_t> place;
            for (Backoff backoff(kArrivalWaitMilliseconds); !place;) {
                const std::uint64_t now = hostMicroseconds();
                for (std::uint64_t next = now; next < now + kPlacesTried; ++next) {
                    const Error error = tryToLock(queue.number(), {kPlaces + next, 1}, F_WRLCK);
                    if (error == Error::kNone) {
                        place = next;
                        break;
                    }
                    if (error != Error::kLockViolation) return Turn();
                }
                if (!place && !backoff.wait()) return Turn();
            }
            // The last one out may have deleted the queue after this one opened it.
            if (leadsTo(queuePath, idOf(status)))
                return Turn(std::move(queue), queuePath, idOf(status), *place);
        }
        return Turn();
    }();
    if (!turn.isQueued()) return turn;

    // Those ahead may be many, and each may take a while: this one waits for as long as they move on.
    const Look own{turn.queue_.number(), F_WRLCK};
    if (turn.isFirst(own).value_or(true)) return turn;
    const Descriptor looking = openForLooking(turn.path_, turn.id_);
    const Look look = looking.isOpen() ? Look{looking.number(), F_RDLCK} : own;
    const auto isFirstWithin = [&](std::int64_t milliseconds) {
        for (Backoff backoff(milliseconds);;) {
            if (turn.isFirst(look).value_or(true)) return true;
            if (!backoff.wait()) return false;
        }
    };
    std::optional<std::uint64_t> head;
    for (std::int64_t wait = kFirstLookMilliseconds;; wait = waitMilliseconds) {
        if (isFirstWithin(wait)) return turn;
        const std::optional<std::uint64_t> now = turn.head(look);
        if (now && now == head) return Status::about(subject, Error::kSharingViolation);
        head = now;
    }
}

Turn::~Turn() {
    if (!queue_.isOpen()) return;
    const int queue = queue_.number();
    setLock(queue, {kPlaces + ticket_, 1}, F_UNLCK);
    // Nobody can take a place while the last one out holds them all, and one that opened the queue before it
    // was deleted finds that out once it holds a place.
    if (setLock(queue, kWholeQueue, F_WRLCK) == Error::kNone && leadsTo(path_, id_))
        unlinkOnHost(path_, path_.native).ignore();
}

std::optional<bool> Turn::isFirst(Look look) const {
    return isFreeBelow(look.descriptor, look.type, ticket_);
}

std::optional<std::uint64_t> Turn::head(Look look) const {
    // Most of those ahead came lately, so the search steps back from this place by ever longer strides
    // until all below is free, and then halves what is left: one lock tried at each step.
    std::uint64_t free = 0;        // Nobody holds a place below this.
    std::uint64_t held = ticket_;  // Somebody holds one below this.
    for (std::uint64_t stride = 1; stride < ticket_; stride *= 2) {
        const std::optional<bool> isFree = isFreeBelow(look.descriptor, look.type, ticket_ - stride);
        if (!isFree) return std::nullopt;
        if (*isFree) {
            free = ticket_ - stride;
            break;
        }
        held = ticket_ - stride;
    }
    while (held - free > 1) {
        const std::uint64_t middle = free + (held - free) / 2;
        const std::optional<bool> isFree = isFreeBelow(look.descriptor, look.type, middle);
        if (!isFree) return std::nullopt;
        (*isFree ? free : held) = middle;
    }
    // Nobody holds a place below `free`, and somebody holds one below the next: that one, unless the queue
    // ahead emptied before the search began.
    if (held == ticket_ && isFreeBelow(look.descriptor, look.type, ticket_).value_or(true))
        return std::nullopt;
    return free;
}

}  // namespace tamrel::base
