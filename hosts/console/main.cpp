// tamrel console: the administrator's window on a site.

#include "base/module.h"
#include "base/site.h"
#include "host/host.h"
#include "sites_tool.h"
#include "tools.h"

namespace tamrel::console {
namespace {

Status run(const std::string& siteDirectory) {
    // Without an argument the current site stays in force; the check below applies either way.
    if (!siteDirectory.empty()) {
        TAMREL_ASSIGN(const std::string path, pathFromArgument(siteDirectory));
        TAMREL_ASSIGN(const HostPath root, toHostPath(path));
        enterSite(root);
    }
    TAMREL_TRY(Site::check());
    // Tested before admitUser(), which may have to show a dialog.
    if (!HasDisplay()) return {Error::kNotSupported, "There is no display to show the console on."};
    const QuitOnTermination quitOnTermination;
    TAMREL_TRY(admitUser());

    // Built after the user is admitted, so a refusal loads no module. The object outlives its
    // window: the loop ends once closing has set the handle to 0.
    const ConsoleFrame frame(listInstalledModules(kTnlFilePattern), makeTools());
    showSiteName();
    PumpMessagesUntil([&] { return frame.handle() == 0; });
    return {};
}

}  // namespace
}  // namespace tamrel::console

int main(int argc, char** argv) {
    std::string site;
    CLI::App app("Open the administrator's console.", "tamrel console");
    app.add_option("SITE", site, "The site's directory; by default the one that TAMREL_SITE names");
    // Captured by reference, because the option is parsed after the lambda is made.
    return tamrel::runHost(app, argc, argv, [&] { return tamrel::console::run(site); });
}
