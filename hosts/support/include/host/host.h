#pragma once

// What the programs behind `tamrel` share.

#include <CLI/CLI.hpp>

#include <functional>

#include "base/status.h"

namespace tamrel {

/// Parses the command line and runs the action. Prints help, or what is wrong on standard error, and gives
/// the exit status: 0, 1 for a failed action or lost output, 2 for a bad command line.
int runHost(CLI::App& app, int argc, char** argv, const std::function<Status()>& action);

}  // namespace tamrel
