#include "taisr/hook.h"

#include <list>
#include <optional>

#include "base/local_socket.h"
#include "window/messages.h"

namespace tamrel {
namespace {

class SocketHook : public ProgramStartHook {
public:
    SocketHook(LocalListener listener, ProgramStartCallbacks callbacks)
        : listener_(std::move(listener)), callbacks_(std::move(callbacks)) {}

private:
    struct Launcher {
        explicit Launcher(LocalConnection caller) : connection(std::move(caller)) {}

        LocalConnection connection;
        bool isLoading = false;
        std::optional<DescriptorWatch> watch;
    };
    using Place = std::list<Launcher>::iterator;

    void accept() {
        Result<LocalConnection> connection = listener_.accept();
        if (!connection) return;
        const Place launcher = launchers_.emplace(launchers_.end(), *std::move(connection));
        launcher->watch.emplace(launcher->connection.descriptor(), [this, launcher] { hear(launcher); });
        hear(launcher);  // It has usually spoken already.
    }

    void hear(Place launcher) {
        const Result<Bytes> message = launcher->connection.receive(0);
        if (message.error() == Error::kTimedOut) return;
        if (launcher->isLoading)
            callbacks_.afterLoad(launcher->connection.peer(),
                                 message ? Error{message->front()} : Error::kNone);
        launcher->isLoading = !launcher->isLoading && message && letsRun(launcher->connection, *message);
        if (!launcher->isLoading) launchers_.erase(launcher);
    }

    bool letsRun(LocalConnection& connection, ByteView program) {
        const StartAnswer answer = callbacks_.beforeLoad(connection.peer(), {std::string(asText(program))});
        // A launcher that has gone meanwhile is noticed as a process that has ended.
        connection.send(ByteWriter().write(answer.result).text(answer.reason).view()).ignore();
        return answer.result == StartResult::kRun;
    }

    LocalListener listener_;
    ProgramStartCallbacks callbacks_;
    std::list<Launcher> launchers_;
    DescriptorWatch calls_{listener_.descriptor(), [this] { accept(); }};
};

}  // namespace

std::unique_ptr<ProgramStartHook> Isr_HookProgramStart(ProgramStartCallbacks callbacks) {
    Result<LocalListener> listener = LocalListener::listen(kProgramStartSocket);
    return listener ? std::make_unique<SocketHook>(*std::move(listener), std::move(callbacks)) : nullptr;
}

const ResidentDataBlock* Isr_FindResidentPart() {
    return nullptr;
}

}  // namespace tamrel
