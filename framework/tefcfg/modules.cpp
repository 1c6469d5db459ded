#include "modules.h"

#include <algorithm>
#include <optional>

#include "base/format.h"
#include "base/module.h"
#include "base/path.h"
#include "tefcfg/dialogs.h"
#include "window/atoms.h"

namespace tamrel::tefcfg {
namespace {

std::optional<ConfigurableModule> examine(const std::string& fileName) {
    const Result<Module> module = Module::load(fileName);
    TnlCommandProc* const commandProc = module ? module->find<TnlCommandProc>(kTnlEntryName) : nullptr;
    if (!commandProc) return std::nullopt;

    FixedText<256> menuText;
    ConfigurableModule found{.application = toUpper(stemOf(fileName)), .commandProc = commandProc};
    found.menuCommand =
        static_cast<std::uint16_t>(commandProc(0, TNL_CMD_GETCONFIGMENUTEXT, 0, toParam(&menuText)));

    if (TnlVersionInfoProc* const versionInfo = module->find<TnlVersionInfoProc>("TNLVersionInfo")) {
        constexpr VERREC kOwnVersion = suiteVersion("TEFCFG");
        TNL_VERSION version;
        ATOM name = 0;
        versionInfo(&kOwnVersion, &version, &name, 0, 0);
        found.version = version.value;
        found.displayName = name ? Atom::adopt(name).text() : found.application;
        return found;
    }
    if (found.menuCommand == 0) return std::nullopt;
    found.displayName =
        formatText("Old style configuration: %s - [%s]", toUpper(fileName), replaceAll(menuText, "&", ""));
    return found;
}

}  // namespace

std::vector<ConfigurableModule> discoverModules() {
    std::vector<ConfigurableModule> modules;
    for (const std::string& fileName : listInstalledModules(kTnlFilePattern)) {
        const std::optional<ConfigurableModule> module = examine(fileName);
        if (module && std::ranges::count(modules, module->displayName, &ConfigurableModule::displayName) == 0)
            modules.push_back(*module);
    }
    return modules;
}

}  // namespace tamrel::tefcfg
