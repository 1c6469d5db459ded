// tarunos2: starts programs when their trigger files appear.

#include <cstdlib>

#include "agent.h"
#include "base/format.h"

namespace {

constexpr std::string_view kUsage =
    "Starts each program of its data file as soon as the program and a trigger file both exist.\n"
    "Usage: tarunos2 [FILE]\n\n"
    "FILE is by default TARUN.DAT, on a network drive or in the current directory. It has up to five "
    "lines:\n\n"
    "  PROGRAM TRIGGER RETRY-SECONDS REPEAT-MINUTES [PARAMETER...]\n\n"
    "docs/formats/run-agent.md has the details.";

}  // namespace

int main(int argc, char** argv) {
    using namespace tamrel;
    const auto argument = argc > 1 ? std::optional<std::string_view>(argv[1]) : std::nullopt;
    if (argument == "--help" || argument == "-h" || argument == "/?") {
        printLine(kUsage);
        return endPrinting("tarunos2");
    }
    return tarun::RunAgentMain(argument);
}
