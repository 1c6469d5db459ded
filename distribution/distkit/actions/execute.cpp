// The execute actions.
#include "distkit/steps.h"
#include "files/paths.h"
#include "log/reporting.h"
#include "tautil/programs.h"
#include "window/messages.h"

namespace tamrel {
namespace {

using namespace distkit;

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

/// One word of a command line, whatever blanks it has. No DOS path holds a quotation mark.
std::string asOneWord(std::string_view word) {
    return formatText("\"%s\"", word);
}

Status start(const DL_CONTEXT& context, std::string_view commandLine, bool waits) {
    if (!waits) return TaUtil_Exec(commandLine).status();
    return TaUtil_ExecWait(commandLine, context.owner ? PumpMessages : std::function<void()>()).status();
}

/// `shown` is what the log says was started.
bool execute(DL_CONTEXT& context, std::string_view commandLine, std::string_view shown) {
    const std::uint32_t options = context.action->as<ExecuteAction>().options;
    notify(context, kDlBeforeProgram);
    const Status status = start(context, commandLine, options & ExecuteAction::kWait);
    if (status.ok())
        log(context, kExecuted, shown);
    else if (options & ExecuteAction::kMustStart)
        fail(context, kRequiredNotExecuted, shown, reasonFor(status.error()));
    else
        log(context, kNotExecuted, shown, reasonFor(status.error()));
    notify(context, kDlAfterProgram);
    return status.ok();
}

/// Only the program is a path. Mapping the whole line would turn the slashes of its arguments round.
void executeCommandLine(DL_CONTEXT& context, const ExecuteAction& action) {
    const std::string line = resolvePath(context, trim(action.commandLine));
    std::vector<std::string> words = splitCommandLine(line);
    if (words.empty()) return fail(context, kNothingToExecute, line);

    const MappedPath program(context, words.front(), !(action.options & ExecuteAction::kNoMapping));
    words.front() = program.path();
    for (std::string& word : words) word = asOneWord(word);
    execute(context, join(words, " "), line);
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
    return execute(*context, asOneWord(textOf(found)), textOf(found));
}

}  // namespace tamrel
