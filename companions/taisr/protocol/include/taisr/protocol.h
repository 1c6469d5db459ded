#pragma once

// How `tamrel run` asks the workstation's agent, over one local connection:
//
//   1. The launcher sends the program's host path.
//   2. The agent answers with a StartResult byte, followed by the reason for a refusal, or by what has
//      failed if the program runs unmetered (ANSI).
//   3. If it may, the launcher becomes the program, which closes the connection. If that fails, it sends one
//      more message, the byte of the DOS error.
//
// The agent knows the launcher's process, which is then the program's, from the connection itself.

#include <cstdint>
#include <string_view>

namespace tamrel {

inline constexpr std::string_view kProgramStartSocket = "program-start";

/// The DOS result of a start.
enum class StartResult : std::uint8_t { kRun = 0, kFileNotFound = 2, kRefused = 5 };

}  // namespace tamrel
