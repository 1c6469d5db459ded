#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/site.h"
#include "steps.h"

namespace tamrel::site {

Status addSampleNetwork() {
    TAMREL_TRY(createDirectories("S:\\shares\\apps"));
    const std::string server = Site::serverName();
    const std::string user = Workstation::identity().user;
    return IniFile::update(Site::networkFilePath(), [&](IniFile& network) -> Status {
        TAMREL_TRY(network.set("Shares", formatText("\\\\%s\\APPS", server), "shares/apps"));
        TAMREL_TRY(network.set("Server " + server, "Users", "ALICE, BOB, CAROL, DAVE"));
        TAMREL_TRY(network.set("Groups " + server, "ADMINS", user));
        TAMREL_TRY(network.set("Groups " + server, "ENGINEERING", "CAROL, DAVE"));
        return network.set("Groups " + server, "SALES", "ALICE, BOB");
    });
}

}  // namespace tamrel::site
