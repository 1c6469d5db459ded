#include "base/format.h"
#include "base/ini_file.h"
#include "base/site.h"
#include "steps.h"

namespace tamrel::site {

Status createConsoleSettings() {
    // The text colours of minor, major and critical entries, with red in the lowest byte.
    constexpr int kRowColors[] = {0xB05A1E, 0x0064C8, 0x1C1CD0};
    return IniFile::update(Site::consoleSettingsPath(), [&](IniFile& settings) -> Status {
        for (const int& color : kRowColors) {
            const std::string key = formatText("Color%d", &color - kRowColors);
            if (!settings.find("Console", key))
                TAMREL_TRY(settings.set("Console", key, std::to_string(color)));
        }
        return {};
    });
}

}  // namespace tamrel::site
