#pragma once

#include <functional>
#include <list>
#include <optional>
#include <string>

#include "base/process.h"
#include "vells/vells.h"
#include "window/messages.h"

namespace tamrel::tanodew {

/// A program that holds a licence.
struct AGENT_TASK {
    ProcessId id = 0;
    LsHandle license = 0;
    std::string path;  ///< As it was requested.
    bool isLoaded = false;
    bool hasEnded = false;
    bool owesRelease = false;  ///< Its release has failed in a way that may pass.
    std::optional<Process> process;
    std::optional<DescriptorWatch> exitWatch;
};

/// The programs whose licences the agent has yet to give back. An entry stays until that has been done, or
/// can never be.
class TaskList {
public:
    /// `onExit` is called from the message loop when the process of an entry has ended.
    TaskList(std::string databasePath, std::function<void(ProcessId)> onExit)
        : databasePath_(std::move(databasePath)), onExit_(std::move(onExit)) {}

    void add(ProcessId id, LsHandle license, std::string path);
    /// Settles the process's pending start. One that failed is released at once.
    void confirmLoad(ProcessId id, bool succeeded);

    /// Releases the process's entry, once it has ended, and tries again those whose release has failed.
    void releaseEnded(ProcessId id);
    /// Those that ended while metering was off, and those whose release has failed.
    void sweep();
    void releaseAll();
    /// Tries again the releases that have failed for want of the licence system.
    void releaseOwed();
    int owedCount() const;

private:
    void release(const std::function<bool(const AGENT_TASK&)>& isDue);

    std::string databasePath_;
    std::function<void(ProcessId)> onExit_;
    std::list<AGENT_TASK> tasks_;  ///< Newest first.
};

}  // namespace tamrel::tanodew
