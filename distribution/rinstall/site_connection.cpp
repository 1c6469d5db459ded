#include "site_connection.h"

#include <utility>

#include "base/drives.h"
#include "base/path.h"
#include "base/scope_exit.h"
#include "install_log.h"
#include "tefftl/methods.h"
#include "velnet/connection.h"
#include "velnet/drives.h"

namespace tamrel::rinstall {
namespace {

void wipe(std::span<char> secret) {
    for (volatile char& byte : secret) byte = 0;
}

}  // namespace

Result<std::string> SiteConnection::open(std::string_view dataPath, ByteView login) {
    const std::string base = directoryOf(dataPath);
    if (driveOf(dataPath)) return base.ends_with(':') ? base + '\\' : base;

    const std::optional<char> drive = Net_GetFreeDrive();
    if (!drive || !Net_GetShareFromUnc(dataPath)) return Status(Error::kBadNetworkPath, kBadServerName);
    TAMREL_TRY(logIn(Net_GetServerFromPath(dataPath), login));
    if (const Status mapped = mapDrive(*drive, base); !mapped.ok()) {
        close();
        return Status(mapped.error(), kNoConnection);
    }
    mappedDrive_ = drive;
    return std::string{*drive, ':', '\\'};
}

Status SiteConnection::logIn(const std::string& server, ByteView storedLogin) {
    if (storedLogin.size() < sizeof(DirectLogin)) return {Error::kInvalidData, kNoTransferInformation};
    if (NETGETCONNECTIONSTATE(server) == kNetLoggedIn) return {};

    auto login = ByteReader(storedLogin).read<DirectLogin>();
    const ScopeExit forget([&] { wipe(login.password.chars); });
    Ftl_ScramblePassword(login.password.chars);
    if (Net_LoginToNetwork(login.userName, login.password, server) != kNetOk)
        return {Error::kAccessDenied, kNoLogon};
    server_ = server;
    user_ = login.userName;
    return {};
}

void SiteConnection::close() {
    if (const std::optional<char> drive = std::exchange(mappedDrive_, {})) unmapDrive(*drive).ignore();
    if (!server_.empty()) Net_LogoutFromNetwork(user_, std::exchange(server_, {}));
}

}  // namespace tamrel::rinstall
