#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/descriptor.h"
#include "base/process.h"

namespace tamrel {

/// The exit status of a process that died of SIGKILL.
constexpr int kKilled = 128 + 9;

/// Runs a function in a forked process, which stands for another workstation. The function's result is the
/// exit status; expectations do not work in it. The child inherits open files and their locks, and cannot
/// use the parent's windows, so start it before opening either. It is killed with this object.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<int()>& body);
    ChildProcess(ChildProcess&& other) noexcept;
    ~ChildProcess();

    /// In the child: lets the parent's waitUntilPaused() return, and sleeps until resume() or kill().
    static void pause();
    /// False if the child ended instead.
    bool waitUntilPaused();
    void resume();

    /// Both give the exit status.
    int wait();
    int kill();

    ProcessId id() const { return id_; }

private:
    ProcessId id_ = 0;
    Descriptor channel_;
    int exitStatus_ = 0;
};

inline int runInChild(const std::function<int()>& body) {
    return ChildProcess(body).wait();
}

struct ProgramRun {
    int exitStatus = 0;
    std::string output;
    std::string errors;
};

/// Runs a program to its end: one of the suite's by name, or any by its host path.
ProgramRun runProgram(std::string_view program, std::vector<std::string> arguments,
                      std::vector<std::string> environment = {});

}  // namespace tamrel
