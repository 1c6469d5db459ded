#pragma once

// Starting and watching programs. A program gets an argument vector; no shell ever reads it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/descriptor.h"
#include "base/drives.h"
#include "base/export.h"
#include "base/status.h"

namespace tamrel {

using ProcessId = std::int32_t;

/// The exit status of every program of ours for a command line that it cannot read.
constexpr int kBadCommandLine = 2;

struct Command {
    HostPath program;
    /// Without the program's own name, in the host's bytes (see ansiToUtf8).
    std::vector<std::string> arguments;
    /// Empty for the caller's.
    HostPath directory;
    /// "NAME=value" texts that add to, or replace in, the caller's environment.
    std::vector<std::string> environment;
    bool ownProcessGroup = false;
    /// Descriptors that stand in for the caller's standard output and error.
    std::optional<int> output;
    std::optional<int> errorOutput;
};

/// Splits a command line at blanks; double quotes hold a word together and are dropped.
TAMREL_API std::vector<std::string> splitCommandLine(std::string_view line);

/// A DOS path as it stands; a bare name in the host's PATH. kFileNotFound if there is no such file.
TAMREL_API Result<HostPath> findProgram(std::string_view nameOrPath);

/// A running program. Dropping this object leaves the program running.
class TAMREL_API Process {
public:
    /// kFileNotFound, kPathNotFound, kAccessDenied or kBadFormat if it cannot start.
    static Result<Process> start(const Command& command);
    /// Watches a process that somebody else started. Its exit status reads as 0.
    static Result<Process> watch(ProcessId id);

    Process(Process&&) = default;
    Process& operator=(Process&&) = default;
    ~Process();

    ProcessId id() const { return id_; }
    /// Becomes readable when the process ends, for a message loop to watch.
    int descriptor() const { return descriptor_.number(); }

    /// The exit status, 128 plus the signal for one that was killed; nothing if it still runs after so
    /// many milliseconds of real time.
    std::optional<int> waitFor(std::int64_t milliseconds);
    int wait() { return *waitFor(kWaitForever); }
    bool isRunning() { return !waitFor(0); }

    /// Asks it to end (SIGTERM), or ends it (SIGKILL).
    void terminate();
    void kill();

private:
    Process(ProcessId id, Descriptor descriptor, bool isChild)
        : id_(id), descriptor_(std::move(descriptor)), isChild_(isChild) {}

    ProcessId id_;
    Descriptor descriptor_;
    bool isChild_;
    std::optional<int> exitStatus_;
};

/// Runs the command in place of this program, with its directory and output. Returns only on failure.
TAMREL_API Status becomeProgram(const Command& command);

TAMREL_API ProcessId currentProcessId();

/// A variable of the environment (ANSI), by its exact name or else in upper case.
TAMREL_API std::optional<std::string> environmentVariable(std::string_view name);

/// Unpredictable bits, for tokens and temporary names.
TAMREL_API std::uint64_t randomNumber();

/// Holds back the signals that can be caught, so that Ctrl+C does not land between two writes.
class TAMREL_API SignalBlock {
public:
    SignalBlock();
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;
    ~SignalBlock();

private:
    alignas(8) unsigned char previousMask_[128];
};

/// From the first call on, SIGTERM, SIGINT and SIGHUP no longer end the process but make this descriptor
/// readable, so that a message loop can end in good order.
TAMREL_API int terminationDescriptor();

}  // namespace tamrel
