#pragma once

// Starting other programs.

#include <functional>
#include <string_view>

#include "base/export.h"
#include "base/process.h"
#include "base/status.h"

namespace tamrel {

/// Starts a DOS-style command line: a program (a path, or a name in the current directory or along PATH),
/// then its arguments. No shell reads the line. The program starts in the current directory.
TAMREL_API Result<Process> TaUtil_Exec(std::string_view commandLine);

/// The same, and waits for the exit status. `whileWaiting` is called about twenty times a second, so that a
/// caller with windows can serve them.
TAMREL_API Result<int> TaUtil_ExecWait(std::string_view commandLine,
                                       const std::function<void()>& whileWaiting = {});

/// Starts the converter TACONV on a database of the old format. It tells the console when it is done; a
/// caller that needs the database at once waits for the process. What it says on standard error, such as
/// why it could not convert, goes to `errorOutput` if given.
TAMREL_API Result<Process> TaUtil_StartConverter(std::string_view databasePath,
                                                 std::optional<int> errorOutput = {});

}  // namespace tamrel
