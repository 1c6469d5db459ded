/*
 * Forks children that run a function and can stop until the parent lets them go on, and runs
 * installed programs with their output captured. Parent and child hold the ends of a socket pair:
 * pause() sends a byte and blocks for one in return, while waitUntilPaused() and resume() are the
 * parent's halves.
 */
#include "testing/child_process.h"

#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "base/module.h"
#include "testing/test_site.h"

namespace tamrel {
namespace {

// Set only in a forked child; in the parent it stays -1.
int channelToParent = -1;

void signalPeer(int channel) {
    // Without the flag, writing to a peer that has gone would raise SIGPIPE.
    send(channel, "", 1, MSG_NOSIGNAL);
}

bool awaitPeer(int channel) {
    char signal;
    // A closed peer gives 0, so waiting for a child that ended returns false instead of hanging.
    return recv(channel, &signal, 1, 0) == 1;
}

}  // namespace

ChildProcess::ChildProcess(const std::function<int()>& body) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) must(Error::kTooManyOpenFiles);
    channel_ = Descriptor(ends[0]);
    const Descriptor childsEnd(ends[1]);
    // Otherwise text still in the buffers would be printed by both processes.
    std::fflush(nullptr);
    id_ = fork();
    if (id_ < 0) must(Error::kOutOfMemory);
    if (id_ > 0) return;

    prctl(PR_SET_PDEATHSIG, SIGKILL);
    channel_.close();
    channelToParent = childsEnd.number();
    const int status = body();
    std::fflush(nullptr);
    // Skips the exit handlers and static destructors copied from the parent.
    _exit(status);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id_(std::exchange(other.id_, 0)), channel_(std::move(other.channel_)), exitStatus_(other.exitStatus_) {}

ChildProcess::~ChildProcess() {
    kill();
}

void ChildProcess::pause() {
    signalPeer(channelToParent);
    awaitPeer(channelToParent);
}

bool ChildProcess::waitUntilPaused() {
    return awaitPeer(channel_.number());
}

void ChildProcess::resume() {
    signalPeer(channel_.number());
}

int ChildProcess::wait() {
    // The id is cleared, so a child is waited for only once, and later calls give the stored
    // status. Death by SIGKILL gives kKilled, and by SIGSEGV, 11, kKilled + 2.
    if (int status = 0; id_ > 0 && waitpid(std::exchange(id_, 0), &status, 0) > 0)
        exitStatus_ = WIFSIGNALED(status) ? kKilled - SIGKILL + WTERMSIG(status) : WEXITSTATUS(status);
    return exitStatus_;
}

int ChildProcess::kill() {
    // An id of 0 would signal the whole process group.
    if (id_ > 0) ::kill(id_, SIGKILL);
    return wait();
}

ProgramRun runProgram(std::string_view program, std::vector<std::string> arguments,
                      std::vector<std::string> environment) {
    const MemoryFile output;
    const MemoryFile errors;
    const Command command{.program = program.starts_with('/') ? HostPath{std::string(program)}
                                                              : must(findInstalledProgram(program)),
                          .arguments = std::move(arguments),
                          .environment = std::move(environment),
                          .output = output.descriptor(),
                          .errorOutput = errors.descriptor()};
    const int exitStatus = must(Process::start(command)).wait();
    return {exitStatus, output.contents(), errors.contents()};
}

}  // namespace tamrel
