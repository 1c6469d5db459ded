#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/site.h"
#include "steps.h"

namespace tamrel::site {

Status addSampleNetwork() {
    TAMREL_TRY(createDirectories("S:\\shares\\apps"));
    return writeSetting(Site::networkFilePath(), "Shares", formatText("\\\\%s\\APPS", Site::serverName()),
                        "shares/apps");
}

}  // namespace tamrel::site
