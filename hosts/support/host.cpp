#include "host/host.h"

#include <csignal>
#include <cstdio>

#include "base/format.h"
#include "base/leak_checker.h"
#include "base/process.h"
#include "base/scope_exit.h"

namespace tamrel {
namespace {

int fail(const CLI::App& app, const std::string& message) {
    printErrorLine(app.get_name() + ": " + message);
    return EXIT_FAILURE;
}

/// A reader that goes away, as "head" does, must not cut a job or a rebuild short: SIGPIPE waits for the end.
int runToItsEnd(const CLI::App& app, const std::function<Status()>& action) {
    sigset_t brokenPipe, previous;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &previous);
    const ScopeExit unblock([&] { pthread_sigmask(SIG_SETMASK, &previous, nullptr); });

    const Status status = action();
    return status.ok() ? EXIT_SUCCESS : fail(app, status.message());
}

}  // namespace

int runHost(CLI::App& app, int argc, char** argv, const std::function<Status()>& action) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and the version are output like any other, which a closed standard output loses.
        return app.exit(error) == 0 ? endPrinting(app.get_name()) : kBadCommandLine;
    }
    const int exitStatus = runToItsEnd(app, action);
    return wasOutputWritten() ? exitStatus : fail(app, "The standard output could not be written.");
}

}  // namespace tamrel
