#pragma once

#include <memory>
#include <optional>

#include "agent_window.h"
#include "base/file.h"
#include "configuration.h"
#include "velkrnl/command_line.h"
#include "vellsl/vellsl.h"

namespace tamrel::tanodew {

/// Fails, with a message for the user, over a switch without a usable value.
Result<Options> parseOptions(const CommandLine& commandLine);

/// The workstation's one metering agent, from its start to its end.
class Agent {
public:
    /// Null, after a message, if it cannot start; or without one if an agent is running already. Otherwise it
    /// works while the caller runs the message loop.
    static std::unique_ptr<Agent> start(const Options& options);
    ~Agent();

    HWND window() const { return window_.handle(); }

private:
    Agent(File instanceLock, std::string programDirectory, std::string dataDirectory, const Options& options);
    bool openWindow(const Options& options);

    File instanceLock_;
    Configuration config_;
    std::optional<LsStart> openFiles_;
    AgentWindow window_;
};

}  // namespace tamrel::tanodew
