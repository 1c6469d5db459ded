#include "object_classes.h"

#include "base/text.h"
#include "registry.h"
#include "viewer/ini_file.h"

namespace tamrel::viewer {
namespace {

// The registration database is REG.INI in the Windows directory, with the root's keys in this section.
constexpr char kRootSection[] = "Root";

IniFile registrationDatabase() {
    return IniFile::load(joinPath(Workstation::windowsDirectory(), "REG.INI")).valueOr({});
}

}  // namespace

std::string describeClass(std::string_view className) {
    return registrationDatabase().get(kRootSection, className, std::string(className) + " Object");
}

std::string extensionOfClass(std::string_view className) {
    for (const IniFile::Entry& key : registrationDatabase().entries(kRootSection))
        if (key.key.starts_with('.') && equalIgnoringCase(key.value, className)) return key.key;
    const auto ini = findViewerIni();
    return ini ? readSetting(*ini, "Viewer-Default Extensions", className, kDefaultObjectExtension)
               : std::string(kDefaultObjectExtension);
}

}  // namespace tamrel::viewer
