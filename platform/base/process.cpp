/*
 * Starts programs, follows them until they end, and deals with the signals and environment of the
 * current process. A command is turned into null-terminated arrays and handed to posix_spawn() or
 * execve(). A started or watched process is held through a process descriptor, which becomes
 * readable when the process ends and which signals are sent through. Children dropped before their
 * status was collected go to a shared list and are reaped later. Termination signals are turned
 * into bytes in a pipe, so that a caller can wait for them as for other input.
 */
#include "base/process.h"

#include <spawn.h>
#include <sys/random.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <mutex>

#include "base/file_system.h"
#include "base/path.h"
#include "base/scope_exit.h"
#include "base/text.h"
#include "host.h"

namespace tamrel {
namespace {

// Added to a signal's number as shells do, so a process killed by SIGKILL (9) answers 137.
constexpr int kSignalStatusBase = 128;

/// Texts in the form that exec takes them.
class TextVector {
public:
    explicit TextVector(std::vector<std::string> texts) : texts_(std::move(texts)) {
        // The pointers lead into texts_, whose strings must not be changed, added to or moved from
        // now on.
        for (std::string& text : texts_) pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    // A copy's pointers would still lead into the strings of the original. The functions below can
    // return one by value because it is built directly in its final place.
    TextVector(const TextVector&) = delete;

    char* const* data() const { return pointers_.data(); }

private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

TextVector argumentsOf(const Command& command) {
    // By convention the first argument is the program itself.
    std::vector<std::string> words{command.program.native};
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    return TextVector(std::move(words));
}

TextVector environmentOf(const Command& command) {
    std::vector<std::string> variables = command.environment;
    for (char** inherited = environ; *inherited; ++inherited) {
        const std::string_view text = *inherited;
        // The name keeps its equals sign, so that a new "PATH=" replaces the inherited "PATH=" but
        // leaves "PATHEXT=" alone.
        const std::string_view name = text.substr(0, text.find('=') + 1);
        const auto replacesIt = [&](const std::string& variable) { return variable.starts_with(name); };
        if (std::ranges::none_of(command.environment, replacesIt)) variables.emplace_back(text);
    }
    return TextVector(std::move(variables));
}

Status startFailure(const Command& command) {
    return base::lastPathError(utf8ToAnsi(command.program.native), command.program);
}

/// Answers an errno, or 0.
int spawn(const Command& command, ProcessId& id) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
    const ScopeExit cleanUp([&] {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    });

    if (!command.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, command.directory.c_str());
    if (command.output) posix_spawn_file_actions_adddup2(&actions, *command.output, STDOUT_FILENO);
    if (command.errorOutput) posix_spawn_file_actions_adddup2(&actions, *command.errorOutput, STDERR_FILENO);
    // A child inherits the signal mask of the thread that starts it. If a SignalBlock is alive
    // there, the program would otherwise begin deaf to SIGTERM and the like.
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    // The group in the attributes is 0 by default, which makes the child the leader of a new
    // group.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGMASK | (command.ownProcessGroup ? POSIX_SPAWN_SETPGROUP : 0));
    return posix_spawn(&id, command.program.c_str(), &actions, &attributes, argumentsOf(command).data(),
                       environmentOf(command).data());
}

Descriptor openProcess(ProcessId id) {
    return Descriptor(static_cast<int>(syscall(SYS_pidfd_open, id, 0)));
}

/// Children that nobody waits for any more are collected whenever another is dropped.
void abandonChild(ProcessId id) {
    static std::mutex mutex;
    // Never deleted, so that a Process destroyed while the program exits still finds the list.
    static auto* const abandoned = new std::vector<ProcessId>;
    const std::lock_guard lock(mutex);
    abandoned->push_back(id);
    // waitpid() answers 0 only for a child that is still running. One just collected, or one that
    // cannot be waited for, leaves the list.
    std::erase_if(*abandoned, [](ProcessId child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

int terminationPipe[2] = {-1, -1};

// Runs as a signal handler, so it may only call what is allowed there, as write() is. The byte
// sent is the terminating null of the empty literal. errno is put back because the interrupted
// code may be about to read it.
void noteTermination(int) {
    const int interruptedError = errno;
    [[maybe_unused]] const ssize_t written = write(terminationPipe[1], "", 1);
    errno = interruptedError;
}

}  // namespace

// Quotes keep blanks together and are dropped themselves: "a b"c is the one word a bc, and a pair
// of quotes with nothing between them is an empty word. There is no escape for a quote, and one
// left open runs to the end of the line.
std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    bool isInWord = false;
    bool isInQuotes = false;
    for (const char character : line) {
        if (!isInQuotes && (character == ' ' || character == '\t')) {
            isInWord = false;
            continue;
        }
        if (!std::exchange(isInWord, true)) words.emplace_back();
        if (character == '"')
            isInQuotes = !isInQuotes;
        else
            words.back() += character;
    }
    return words;
}

Result<HostPath> findProgram(std::string_view nameOrPath) {
    // Anything with a directory or drive in it is taken as a path and not looked for in PATH.
    if (fileNameOf(nameOrPath) != nameOrPath) {
        TAMREL_TRY(fileInfo(nameOrPath));
        return toHostPath(nameOrPath);
    }
    for (const std::string& directory : splitWords(textOf(std::getenv("PATH")), ":")) {
        // In each directory the name is tried as spelled and then in lower case, so "GCC" also
        // finds "gcc".
        for (const std::string& name : {ansiToUtf8(nameOrPath), ansiToUtf8(toLower(nameOrPath))}) {
            const HostPath path = base::absolute(HostPath{directory} / name);
            // Directories pass the X_OK check too, where it means that they may be searched, so
            // they are ruled out separately.
            if (access(path.c_str(), X_OK) == 0 && !base::isHostDirectory(path)) return path;
        }
    }
    return Status::about(nameOrPath, Error::kFileNotFound);
}

Result<Process> Process::start(const Command& command) {
    // Checked beforehand, so that a missing directory is not reported as a failure of the program.
    if (!command.directory.empty() && !base::isHostDirectory(command.directory))
        return Status::about(utf8ToAnsi(command.directory.native), Error::kPathNotFound);
    ProcessId id = 0;
    // posix_spawn() returns its error instead of setting errno, where startFailure() looks for it.
    if ((errno = spawn(command, id)) != 0) return startFailure(command);
    Descriptor descriptor = openProcess(id);
    if (descriptor.isOpen()) return Process(id, std::move(descriptor), true);

    // The child runs but cannot be followed, so it is ended and reaped. The failure is recorded
    // first, as the calls after it may overwrite errno.
    const Status failure = startFailure(command);
    ::kill(id, SIGKILL);
    waitpid(id, nullptr, 0);
    return failure;
}

Result<Process> Process::watch(ProcessId id) {
    Descriptor descriptor = openProcess(id);
    if (descriptor.isOpen()) return Process(id, std::move(descriptor), false);
    if (errno == ESRCH) return Status(Error::kFileNotFound, "The process has ended");
    return base::errorFromErrno(errno);
}

Process::~Process() {
    // A child whose status waitFor() has collected is already reaped, and a process that is only
    // watched is not ours to reap.
    if (isChild_ && descriptor_.isOpen() && !exitStatus_) abandonChild(id_);
}

// Empty if the time runs out first. Once known, the status is kept and answered again without
// waiting, as a child can be reaped only once. For a process that is not a child, status stays 0
// and so the answer is 0, however it ended.
std::optional<int> Process::waitFor(std::int64_t milliseconds) {
    const int descriptors[] = {descriptor()};
    if (exitStatus_ || !waitUntilReadable(descriptors, milliseconds)) return exitStatus_;
    int status = 0;
    if (isChild_) base::retryIfInterrupted([&] { return waitpid(id_, &status, 0); });
    return exitStatus_ = WIFSIGNALED(status) ? kSignalStatusBase + WTERMSIG(status) : WEXITSTATUS(status);
}

void Process::terminate() {
    // Sent through the descriptor and not the number, which the system may have given to another
    // process by now. Only this process gets it, not its group.
    syscall(SYS_pidfd_send_signal, descriptor(), SIGTERM, nullptr, 0);
}

void Process::kill() {
    syscall(SYS_pidfd_send_signal, descriptor(), SIGKILL, nullptr, 0);
}

Status becomeProgram(const Command& command) {
    assert(command.directory.empty() && !command.ownProcessGroup && !command.output && !command.errorOutput);
    const TextVector arguments = argumentsOf(command);
    const TextVector environment = environmentOf(command);
    // Returns only on failure. Unlike spawn(), this leaves the signal mask as it is, and the new
    // program inherits it.
    execve(command.program.c_str(), arguments.data(), environment.data());
    return startFailure(command);
}

ProcessId currentProcessId() {
    return getpid();
}

std::optional<std::string> environmentVariable(std::string_view name) {
    // The exact spelling wins over the upper-case one. A variable that is set but empty counts as
    // found.
    for (const std::string& spelling : {ansiToUtf8(name), ansiToUtf8(toUpper(name))})
        if (const char* const value = std::getenv(spelling.c_str())) return utf8ToAnsi(value);
    return std::nullopt;
}

std::uint64_t randomNumber() {
    std::uint64_t number = 0;
    [[maybe_unused]] const ssize_t count =
        base::retryIfInterrupted([&] { return getrandom(&number, sizeof number, 0); });
    assert(count == sizeof number);
    return number;
}

SignalBlock::SignalBlock() {
    static_assert(sizeof(sigset_t) <= sizeof previousMask_);
    sigset_t blocked;
    sigfillset(&blocked);
    // These are raised by the thread's own faulty instruction or abort(), and blocking them would
    // keep a handler from seeing the fault.
    for (const int ownFault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&blocked, ownFault);
    pthread_sigmask(SIG_BLOCK, &blocked, reinterpret_cast<sigset_t*>(previousMask_));
}

SignalBlock::~SignalBlock() {
    // The mask belongs to a thread, so the block must end on the one where it began. Nested blocks
    // each restore what they found.
    pthread_sigmask(SIG_SETMASK, reinterpret_cast<sigset_t*>(previousMask_), nullptr);
}

int terminationDescriptor() {
    // The pipe comes before the handlers, which write to it. It does not block, so a full pipe
    // cannot hang a handler, and its unread bytes still wake the reader. If it cannot be made, the
    // signals keep their former effect, the answer is -1, and the next call tries again.
    if (terminationPipe[0] < 0 && pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        struct sigaction action = {};
        action.sa_handler = noteTermination;
        action.sa_flags = SA_RESTART;
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
    }
    return terminationPipe[0];
}

}  // namespace tamrel
