// The method "DIRECT".
#include <optional>
#include <set>

#include "base/drives.h"
#include "base/format.h"
#include "base/path.h"
#include "tefftl/methods.h"
#include "velnet/connection.h"
#include "velnet/drives.h"
#include "velnet/network.h"
#include "window/dialog.h"

namespace tamrel {
namespace {

constexpr std::string_view kDescription = "Direct Network Connection";

// Loads not yet matched by an unload. The step from 0 to 1 starts the network and the step from 1
// to 0 ends it.
int loadCount = 0;
/// Only these are logged out of: a login that the user made is not ours to end.
std::set<std::string, LessIgnoringCase> ownLogins;

/// With the password in the clear.
std::optional<DirectLogin> loginOf(const FTL_SITE_CONFIG& config) {
    // Extra data that is too short, such as that of a new configuration, makes the reader fail,
    // and the answer is then empty. The password is inverted before that check, which does no harm
    // to the local copy.
    ByteReader reader(config.SiteCfg_ExtraData);
    auto login = reader.read<DirectLogin>();
    Ftl_ScramblePassword(login.password.chars);
    return reader.ok() ? std::optional(login) : std::nullopt;
}

// Takes the login by value, so that the caller's password stays readable. Inverting is its own
// reverse: 0x41 is stored as 0xBE and read back as 0x41.
void store(DirectLogin login, FTL_SITE_CONFIG& config) {
    Ftl_ScramblePassword(login.password.chars);
    config.SiteCfg_ExtraData = toBytes(bytesOf(login));
}

// The password stays empty; a user name that is too long is cut.
DirectLogin defaultLogin() {
    DirectLogin login;
    login.userName.assignCut(Net_GetCurrentUserName());
    return login;
}

DialogTemplate loginLayout() {
    using namespace ui;
    // Taken from the user name but used for the password as well, which holds because both fields
    // have the same size.
    constexpr int kLimit = decltype(DirectLogin::userName)::kMaxLength;
    // clang-format off
    return {"", Column{
        Text{"The account under which the console logs in to the site's server."},
        Form{{"Data Path:", Value{kDirectPath}},
             {"&User Name:", Edit{kDirectUserName}.limit(kLimit)},
             {"&Password:", Edit{kDirectPassword}.limit(kLimit).password()}},
        Buttons{Ok{}, Cancel{}}}};
    // clang-format on
}

class LoginDialog : public Dialog {
public:
    explicit LoginDialog(FTL_SITE_CONFIG& config) : Dialog(loginLayout()), config_(config) {}

private:
    void onInit() override {
        // A configuration without a readable login opens with the current user's name instead of
        // failing.
        const DirectLogin login = loginOf(config_).value_or(defaultLogin());
        setTitle(formatText("Direct Connection to %s", config_.SiteCfg_ID));
        setText(kDirectPath, oemToAnsi(config_.SiteCfg_Path));
        setText(kDirectUserName, login.userName);
        setText(kDirectPassword, login.password);
    }

    void onOk() override {
        DirectLogin login;
        login.userName.assignCut(trim(text(kDirectUserName)));
        // Unlike the user name, the password is not trimmed, since blanks may belong to it.
        login.password.assignCut(text(kDirectPassword));
        store(login, config_);
        end(IDOK);
    }

    // Written to when OK is pressed, so the configuration must outlive the dialog, and Cancel
    // leaves it unchanged.
    FTL_SITE_CONFIG& config_;
};

bool connect(const std::string& path, const DirectLogin& login) {
    // A path on a drive needs no login: it counts as connected if the drive exists.
    if (!isUncPath(path)) return driveOf(path) && findDrive(*driveOf(path));
    const std::string server = Net_GetServerFromPath(path);
    // Returns before the server is noted in ownLogins, so that a later disconnect leaves this
    // login in place.
    if (NETGETCONNECTIONSTATE(server) == kNetLoggedIn) return true;
    if (Net_LoginToNetwork(login.userName, login.password, server) != kNetOk) return false;
    ownLogins.insert(server);
    return true;
}

bool disconnect(const std::string& path, const DirectLogin& login) {
    const std::string server = Net_GetServerFromPath(path);
    // When erase finds nothing, the login was not made here, and the call succeeds without logging
    // out. Otherwise the entry is gone even if the logout then fails.
    return ownLogins.erase(server) == 0 || Net_LogoutFromNetwork(login.userName, server) == kNetOk;
}

}  // namespace

void Ftl_LoadMethods() {
    if (loadCount++ == 0) Net_Init();  // Without a network, paths on drives can still be reached.
}

void Ftl_UnloadMethods() {
    // An unload without a matching load is ignored, so the count does not fall below 0.
    if (loadCount == 0 || --loadCount > 0) return;
    // The set is emptied as it is taken, so the next load starts with no logins. It holds server
    // names alone, hence the empty user name. The logouts must come before Net_Done.
    for (const std::string& server : std::exchange(ownLogins, {})) Net_LogoutFromNetwork({}, server);
    Net_Done();
}

std::vector<FTL_REC> Ftl_EnumMethods() {
    FTL_REC direct;
    direct.name.assignCut(kDirectMethod);
    direct.description.assignCut(kDescription);
    return {direct};
}

bool Ftl_MethodCommand(HWND owner, std::string_view method, FtlCommand command, FTL_SITE_CONFIG& config) {
    if (method != kDirectMethod) return false;
    const std::string path = oemToAnsi(config.SiteCfg_Path);
    const std::optional<DirectLogin> login = loginOf(config);
    switch (command) {
    case kFtlPrepare: store(defaultLogin(), config); return true;
    case kFtlConfigure: return LoginDialog(config).run(owner) == IDOK;
    case kFtlConnect: return connect(path, login.value_or(defaultLogin()));
    case kFtlDisconnect: return disconnect(path, login.value_or(defaultLogin()));
    // Demands a stored login, whereas connecting and disconnecting fall back on the default one.
    // It looks at the form of the path and does not try to reach it.
    case kFtlCheck: return login && (driveOf(path) || isUncPath(path));
    }
    return false;
}

}  // namespace tamrel
