#include "agent.h"

#include <algorithm>

#include "base/clock.h"
#include "base/drives.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/text.h"
#include "os2/system.h"

namespace tamrel::tarun {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitFailed = 1;
constexpr std::int64_t kMillisecondsPerSecond = 1000;

ProgramKind kindOfFailure(os2::Code code) {
    switch (code) {
    case os2::kInvalidExecutableSignature:
    case os2::kExecutableMarkedInvalid: return ProgramKind::kInvalid;
    case os2::kFileNotFound:
    case os2::kPathNotFound:
    case os2::kInvalidDrive: return ProgramKind::kMissing;
    default: return ProgramKind::kUnreadable;
    }
}

// A program in a root directory keeps its whole path.
std::string titleOf(std::string_view program) {
    constexpr std::size_t kRootLength = 3;
    const std::size_t separator = program.rfind('\\');
    const bool hasDirectory = separator != program.npos && separator >= kRootLength;
    return formatText("%s: %s", "TA-RUN", hasDirectory ? program.substr(separator + 1) : program);
}

Result<std::string> readDataFile(std::optional<std::string_view> argument, std::string_view defaultPath) {
    if (!argument) return readTextFile(defaultPath);
    TAMREL_ASSIGN(const std::string path, pathFromArgument(*argument));
    return readTextFile(path);
}

/// Better words than "access denied" for what is there but is no file.
std::string whyUnread(const std::string& path, const Status& status) {
    const Result<FileInfo> info = fileInfo(path);
    if (!info || info->isRegular) return status.message();
    return formatText("%s is %s, not a data file.", path,
                      info->isDirectory() ? "a directory" : "a device or pipe");
}

int watchEntries(const std::vector<Entry>& entries) {
    std::vector<std::jthread> threads;
    for (const Entry& entry : entries) {
        auto thread = os2::startThread([&entry](std::stop_token stop) {
            RunEntryThread(entry,
                           [&stop](std::int64_t milliseconds) { return os2::sleep(milliseconds, stop); });
        });
        if (!thread) {
            printErrorLine(
                formatText("Could not start a thread for %s (error %u).", entry.program, thread.code));
            return kExitFailed;
        }
        threads.push_back(std::move(thread.value));
    }
    for (std::jthread& thread : threads) thread.join();
    return kExitDone;
}

}  // namespace

ProgramKind ClassifyProgram(std::string_view path) {
    const auto type = os2::queryApplicationType(path);
    if (!type) return kindOfFailure(type.code);
    if ((*type & os2::k32BitProgram) && (*type & os2::kWindowCompatible)) return ProgramKind::kNative;
    if (*type & os2::kDosProgram) return ProgramKind::kDos;
    return *type & os2::kWindowsProgram ? ProgramKind::kWindows : ProgramKind::kOther;
}

bool StartProgramSession(const Entry& entry) {
    return os2::startSession({titleOf(entry.program), entry.program, entry.parameters}) == os2::kNoError;
}

void RunEntryThread(const Entry& entry, const Wait& wait) {
    if (ClassifyProgram(entry.program) == ProgramKind::kInvalid) return;

    const std::int64_t retry = std::max<std::int64_t>(entry.retrySeconds, 1) * kMillisecondsPerSecond;
    const std::int64_t repeat = entry.repeatMinutes * kMillisecondsPerSecond * kSecondsPerMinute;
    for (;;) {
        const bool started =
            fileExists(entry.program) && fileExists(entry.trigger) && StartProgramSession(entry);
        if ((started && entry.repeatMinutes <= 1) || !wait(started ? repeat : retry)) return;
    }
}

int RunAgentMain(std::optional<std::string_view> dataFileArgument) {
    const std::string name = dataFileArgument ? utf8ToAnsi(*dataFileArgument) : findDataFile();
    const Result<std::string> text = readDataFile(dataFileArgument, name);
    if (!text) {
        printText(formatText("%s %s. \n", "Could not open input file", name));
        printErrorLine("tarunos2: " + whyUnread(name, text.status()));  // the line above cannot say why
        return kExitFailed;
    }

    const DataFile file = parseDataFile(*text);
    for (const std::string& note : file.notes) printErrorLine(formatText("%s: %s", name, note));
    return watchEntries(file.entries);
}

}  // namespace tamrel::tarun
