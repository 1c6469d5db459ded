// tanodew: the workstation's metering agent.

#include <cstdlib>

#include "agent.h"
#include "base/format.h"
#include "base/leak_checker.h"
#include "base/process.h"

namespace {

constexpr std::string_view kUsage =
    "The metering agent of a workstation. It decides the starts made by \"tamrel run\", until it is sent\n"
    "SIGTERM or the desktop session ends.\n"
    "Usage: tanodew [SWITCH...]\n\n"
    "  /D=PATH            Use this licence database instead of the configured one\n"
    "  /HIDDEN            Show no window\n"
    "  /NOEXEC            Refuse programs when the licence system fails\n"
    "  /RESET             First release whatever this workstation holds\n"
    "  /LOCKINGTIMEOUT=N  Wait so many seconds for a locked database\n"
    "  /VELNETPATH=PATH   Has no effect: the network is found through the site";

}  // namespace

int main(int argc, char** argv) {
    using namespace tamrel;
    const CommandLine commandLine(argc, argv);
    if (commandLine.asksForHelp()) {
        printLine(kUsage);
        return endPrinting("tanodew");
    }
    // A bad command line ends the program before any agent is made. For example,
    // /LOCKINGTIMEOUT=soon prints the parser's message after "tanodew: " and gives exit status 2.
    const Result<tanodew::Options> options = tanodew::parseOptions(commandLine);
    if (!options) {
        printErrorLine("tanodew: " + options.status().message());
        return kBadCommandLine;
    }
    const std::unique_ptr<tanodew::Agent> agent = tanodew::Agent::start(*options);
    // A null agent means that start() declined to run, as when the site ID is not set. That still
    // ends with status 0, so a caller has to read the text to learn the reason. The agent is held
    // here so that it outlives the message loop.
    return agent ? RunMessageLoop() : EXIT_SUCCESS;
}
