#pragma once

#include "base/clock.h"
#include "base/local_socket.h"
#include "base/module.h"
#include "base/process.h"
#include "taisr/protocol.h"
#include "testing/test_site.h"

namespace tamrel {

/// The real agent, on the current workstation. It is ready for starts once this has been made.
class AgentProcess {
public:
    explicit AgentProcess(std::optional<int> errorOutput = {})
        : process_(must(Process::start({.program = must(findInstalledProgram("tanodew")),
                                        .environment = {"QT_QPA_PLATFORM=offscreen"},
                                        .errorOutput = errorOutput}))) {
        for (Backoff backoff(kStartMilliseconds); !LocalConnection::connect(kProgramStartSocket);)
            if (!backoff.wait()) must(Status(Error::kTimedOut, "The agent has not started."));
    }
    ~AgentProcess() { stop(); }

    /// Ends it as the end of a session does, and gives its exit status.
    int stop() {
        process_.terminate();
        return process_.wait();
    }

private:
    static constexpr std::int64_t kStartMilliseconds = 60'000;

    Process process_;
};

}  // namespace tamrel
