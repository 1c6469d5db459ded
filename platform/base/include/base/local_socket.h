#pragma once

// Messages between the programs of one workstation, over named sockets in its private directory. A peer
// that runs as another user is refused.

#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/descriptor.h"
#include "base/export.h"
#include "base/process.h"
#include "base/status.h"

namespace tamrel {

/// Carries whole messages, in order. A message is not empty and at most kMaxMessageSize long.
class TAMREL_API LocalConnection {
public:
    static constexpr std::size_t kMaxMessageSize = 16 * 1024;

    /// kFileNotFound if nobody listens under that name.
    static Result<LocalConnection> connect(std::string_view name);

    /// Never waits: kTimedOut if the peer has let too much pile up.
    Status send(ByteView message);
    /// kTimedOut after so many milliseconds of real time, kEndOfFile once the peer has gone.
    Result<Bytes> receive(std::int64_t milliseconds);

    ProcessId peer() const { return peer_; }
    int descriptor() const { return descriptor_.number(); }

private:
    friend class LocalListener;
    static Result<LocalConnection> adopt(Descriptor socket);
    LocalConnection(Descriptor socket, ProcessId peer) : descriptor_(std::move(socket)), peer_(peer) {}

    Descriptor descriptor_;
    ProcessId peer_;
};

class TAMREL_API LocalListener {
public:
    /// kAlreadyExists if a living program listens under that name; a dead one's name is taken over.
    static Result<LocalListener> listen(std::string_view name);
    /// The names that start with `prefix`. Some may be those of dead programs.
    static std::vector<std::string> names(std::string_view prefix);

    LocalListener(LocalListener&&) = default;
    ~LocalListener();

    /// Never waits: kTimedOut if nobody is calling. A caller may hang up without a word.
    Result<LocalConnection> accept();
    /// Readable while somebody is calling.
    int descriptor() const { return descriptor_.number(); }

private:
    LocalListener(Descriptor socket, HostPath path)
        : descriptor_(std::move(socket)), path_(std::move(path)) {}

    Descriptor descriptor_;
    HostPath path_;
    ProcessId owner_ = currentProcessId();
};

}  // namespace tamrel
