#include "host/host.h"

#include "base/format.h"
#include "base/leak_checker.h"
#include "base/process.h"

namespace tamrel {

int runHost(CLI::App& app, int argc, char** argv, const std::function<Status()>& action) {
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? EXIT_SUCCESS : kBadCommandLine;
    }
    const Status status = action();
    if (status.ok()) return EXIT_SUCCESS;
    printErrorLine(app.get_name() + ": " + status.message());
    return EXIT_FAILURE;
}

}  // namespace tamrel
