#pragma once

// The run agent: starts each listed program once it and its trigger file exist.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "data_file.h"

namespace tamrel::tarun {

enum class ProgramKind {
    kNative = 1,
    kWindows = 2,
    kDos = 3,
    kInvalid = 5,
    kMissing = 6,
    kUnreadable = 7,
    kOther = 8,
};

ProgramKind ClassifyProgram(std::string_view path);

bool StartProgramSession(const Entry& entry);

// Lets so many milliseconds pass; false when the agent is ending.
using Wait = std::function<bool(std::int64_t milliseconds)>;

// Watches one entry until it has nothing more to do.
void RunEntryThread(const Entry& entry, const Wait& wait);

// Watches every entry of the data file, each on a thread of its own, and gives the exit code. The argument is
// the command line's, a DOS or host path in UTF-8.
int RunAgentMain(std::optional<std::string_view> dataFileArgument);

}  // namespace tamrel::tarun
