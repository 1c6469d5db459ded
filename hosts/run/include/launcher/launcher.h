#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamrel {

/// tamrel run PROGRAM [ARGUMENT...]: asks the workstation's agent for a licence, and becomes the program.
/// Returns only if the program does not run, with the exit status. An agent that is slow to answer is waited
/// for without limit, which the user is told after `quietMilliseconds`.
int runMetered(std::vector<std::string> words, std::int64_t quietMilliseconds = 5000);

}  // namespace tamrel
