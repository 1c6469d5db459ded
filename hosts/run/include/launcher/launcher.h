#pragma once

#include <string>
#include <vector>

namespace tamrel {

/// tamrel run PROGRAM [ARGUMENT...]: asks the workstation's agent for a licence, and becomes the program.
/// Returns only if the program does not run, with the exit status.
int runMetered(std::vector<std::string> words);

}  // namespace tamrel
