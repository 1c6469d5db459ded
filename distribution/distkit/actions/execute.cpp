// The execute actions.
#include "base/file_system.h"
#include "base/process.h"
#include "distkit/steps.h"
#include "files/paths.h"
#include "log/reporting.h"
#include "window/messages.h"

namespace tamrel {
namespace {

using namespace distkit;

constexpr std::int64_t kWaitSliceMilliseconds = 50;

std::string_view reasonFor(Error error) {
    switch (error) {
    case Error::kOutOfMemory: return "Out of memory";
    case Error::kFileNotFound: return "File not found";
    case Error::kPathNotFound:
    case Error::kInvalidDrive:
    case Error::kBadNetworkPath: return "Path not found";
    case Error::kAccessDenied:
    case Error::kBadFormat: return "Invalid .EXE file (non-Windows .EXE or invalid file)";
    default: return "<unknown>";
    }
}

/// A program named by its path starts in its own directory, where an installer looks for its files. One
/// found along the PATH starts at the root of the workstation's own drive.
Result<Command> commandFor(const std::vector<std::string>& words) {
    const std::string& name = words.front();
    const bool isNamedByPath = fileNameOf(name) != name || fileExists(name);
    Command command;
    TAMREL_ASSIGN(command.program, isNamedByPath ? toHostPath(name) : findProgram(name));
    TAMREL_ASSIGN(const std::string full, fullPath(isNamedByPath ? name : "C:\\"));
    TAMREL_ASSIGN(command.directory, toHostPath(isNamedByPath ? directoryOf(full) : full));
    // The program is a host program: a full DOS path means the file that it names on this workstation.
    for (const std::string& word : std::span(words).subspan(1)) {
        const Result<HostPath> path = isFullPath(word) ? toHostPath(word) : Status(Error::kInvalidName);
        command.arguments.push_back(path ? path->native : ansiToUtf8(word));
    }
    return command;
}

Status start(const DL_CONTEXT& context, const std::vector<std::string>& words, bool waits) {
    TAMREL_ASSIGN(const Command command, commandFor(words));
    TAMREL_ASSIGN(Process process, Process::start(command));
    while (waits && context.owner && !process.waitFor(kWaitSliceMilliseconds)) PumpMessages();
    if (waits) process.wait();
    return {};
}

/// `shown` is what the log says was started.
bool execute(DL_CONTEXT& context, const std::vector<std::string>& words, std::string_view shown) {
    const std::uint32_t options = context.action->as<ExecuteAction>().options;
    notify(context, kDlBeforeProgram);
    const Status status = start(context, words, options & ExecuteAction::kWait);
    if (status.ok())
        log(context, kExecuted, shown);
    else if (options & ExecuteAction::kMustStart)
        fail(context, kRequiredNotExecuted, shown, reasonFor(status.error()));
    else
        log(context, kNotExecuted, shown, reasonFor(status.error()));
    notify(context, kDlAfterProgram);
    return status.ok();
}

/// Only the program is a path to map: mapping the whole line would turn the slashes of its arguments round.
/// The line is split before its variables are expanded, so that a value with blanks stays one argument.
void executeCommandLine(DL_CONTEXT& context, const ExecuteAction& action) {
    const std::string_view line = trim(action.commandLine);
    std::vector<std::string> words = splitCommandLine(line);
    for (std::string& word : words) word = resolvePath(context, word);
    if (words.empty() || words.front().empty())
        return fail(context, kNothingToExecute, resolvePath(context, line));

    const MappedPath program(context, words.front(), !(action.options & ExecuteAction::kNoMapping));
    words.front() = program.path();
    execute(context, words, resolvePath(context, line));
}

}  // namespace

DlStatus DL_EXECUTEEX(DL_CONTEXT* context) {
    if (!context->action) return kDlFailed;
    const auto action = context->action->as<ExecuteAction>();
    if (action.options & ExecuteAction::kSearch)
        DL_SEARCH(context, &action.search, SEARCHEXECUTEFILEMATCH, 0);
    else
        executeCommandLine(*context, action);
    return context->hasFailed() ? kDlJobFailed : kDlOk;
}

// The extended body only adds bytes that nothing reads.
DlStatus DL_EXECUTE(DL_CONTEXT* context) {
    return DL_EXECUTEEX(context);
}

int SEARCHEXECUTEFILEMATCH(DL_CONTEXT* context, const SearchBlock*, const char*, const char* found, LPARAM) {
    return execute(*context, {std::string(textOf(found))}, textOf(found));
}

}  // namespace tamrel
