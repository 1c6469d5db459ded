#include "tautil/programs.h"

#include "base/file_system.h"
#include "base/module.h"
#include "base/path.h"
#include "base/site.h"
#include "base/text.h"
#include "velkrnl/path.h"

namespace tamrel {
namespace {

constexpr std::int64_t kWaitSliceMilliseconds = 50;

}  // namespace

Result<Process> TaUtil_Exec(std::string_view commandLine) {
    const std::vector<std::string> words = splitCommandLine(commandLine);
    if (words.empty()) return Status(Error::kFileNotFound, "No program is named");

    Command command;
    const std::string& name = words.front();
    TAMREL_ASSIGN(command.program, fileExists(name) ? toHostPath(name) : findProgram(name));
    TAMREL_ASSIGN(command.directory, toHostPath(currentDirectory()));
    for (const std::string& word : std::span(words).subspan(1)) command.arguments.push_back(ansiToUtf8(word));
    return Process::start(command);
}

Result<int> TaUtil_ExecWait(std::string_view commandLine, const std::function<void()>& whileWaiting) {
    TAMREL_ASSIGN(Process process, TaUtil_Exec(commandLine));
    while (whileWaiting && !process.waitFor(kWaitSliceMilliseconds)) whileWaiting();
    return process.wait();
}

Result<Process> TaUtil_StartConverter(std::string_view databasePath, std::optional<int> errorOutput) {
    TAMREL_ASSIGN(const HostPath converter, findInstalledProgram("TACONV"));
    TAMREL_ASSIGN(const std::string path, fullPath(databasePath));
    // The converter has the workstation's drives, but not those that this process has mapped.
    const bool onSiteDrive = driveOf(path) == Site::kDrive;
    return Process::start({.program = converter,
                           .arguments = {ansiToUtf8(onSiteDrive ? path : Krnl_PathToUNC(path))},
                           .errorOutput = errorOutput});
}

}  // namespace tamrel
