#pragma once

// Updaters of one shared file take turns in the order in which they come, with no process to keep the queue:
// each holds an exclusive lock on one byte of a queue file beside the shared one, at an offset that tells
// when it came (the host's time in microseconds), and its turn has come once no byte below its own is
// locked. A lock ends with the process that holds it, so one that dies leaves the queue at once, wherever it
// stood. Nothing is ever read from or written to the queue file, and the last one out deletes it.
//
// The queue only orders the updaters; whatever keeps them apart stays in force. An updater that cannot queue
// (a host without locks, a directory that it may not write, a queue file that is being deleted) goes on
// without a place, and may overtake those that wait, but is never let in where it was not before.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/descriptor.h"
#include "base/drives.h"
#include "base/file.h"
#include "base/status.h"

namespace tamrel::base {

class Turn {
public:
    /// Waits in the queue of `queuePath` until the turn comes. It waits as long as those ahead move on,
    /// however many they are: kSharingViolation about `subject` only when the first in the queue has kept
    /// its place for `waitMilliseconds`.
    static Result<Turn> await(const HostPath& queuePath, std::string_view subject,
                              std::int64_t waitMilliseconds);

    Turn(Turn&&) = default;
    Turn& operator=(Turn&&) = default;
    /// Leaves the queue.
    ~Turn();

    /// Whether this holds a place in a queue, rather than going on without one.
    bool isQueued() const { return queue_.isOpen(); }

private:
    Turn() = default;
    Turn(Descriptor queue, HostPath path, FileId id, std::uint64_t ticket)
        : queue_(std::move(queue)), path_(std::move(path)), id_(id), ticket_(ticket) {}

    /// How the places ahead are looked at: by trying a lock of this type through this open.
    struct Look {
        int descriptor;
        short type;
    };
    /// Whether no place ahead of this one is held; nothing if the host cannot tell.
    std::optional<bool> isFirst(Look look) const;
    /// The place at the head of the queue, if it is not this one.
    std::optional<std::uint64_t> head(Look look) const;

    Descriptor queue_;
    HostPath path_;
    FileId id_;
    std::uint64_t ticket_ = 0;
};

}  // namespace tamrel::base
