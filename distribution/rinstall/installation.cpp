#include "installation.h"

#include <limits>
#include <utility>

#include "base/file_system.h"
#include "base/path.h"
#include "tefdb/tefdb.h"
#include "velnet/network.h"

namespace tamrel::rinstall {
namespace {

constexpr std::string_view kConsoleDirectory = "console";
constexpr std::string_view kAgentsDirectory = "agents";
constexpr std::string_view kUsualDataDirectory = "data";
constexpr std::string_view kDatabaseName = "tadmin.sit";
constexpr std::size_t kMaxValueLength = 255;
constexpr int kOlderNetWareDirectory = 15;

/// Empty also for a value that is too long, which must not be used in part.
std::string valueOf(const IniFile& control, std::string_view section, std::string_view key) {
    std::string value = control.get(section, key);
    return value.size() <= kMaxValueLength ? value : "";
}

HWND windowOf(std::string_view hex) {
    const std::int64_t number = parseInteger(hex, 16).value_or(0);
    return number > 0 && number <= std::numeric_limits<HWND>::max() ? static_cast<HWND>(number) : 0;
}

std::string dataDirectoryName(std::string_view dataPath) {
    const std::size_t backslash = dataPath.rfind('\\');
    const std::string_view name = backslash == dataPath.npos ? "" : dataPath.substr(backslash + 1);
    return std::string(name.empty() ? kUsualDataDirectory : name);
}

Status makeDirectory(const std::string& path, WizardState::Path& field) {
    if (!field.assign(path)) return Status::about(path, Error::kTooLong);
    return createDirectories(path);
}

bool hasLoginScripts(int network) {
    return network == kNetworkNetWare || network == kOlderNetWareDirectory ||
           network == kNetworkNetWareDirectory;
}

}  // namespace

bool Installation::begin(WizardState& state) {
    const IniFile control = IniFile::load(joinPath(state.controlDirectory, kWizardControlFile)).valueOr({});
    log_ = InstallLog(valueOf(control, "Install", "LogFile"));
    log_.note(kStarting);

    Status status = readControlFile(control);
    if (status.ok() && progress_.siteId.empty()) return log_.check({Error::kInvalidData, kBadControlFile});
    if (status.ok()) status = lookUpSite(state);
    if (status.ok()) status = prepareDirectories(state);
    isPrepared_ = log_.check(status);
    if (!isPrepared_) log_.error(kAborted);
    return isPrepared_;
}

Status Installation::readControlFile(const IniFile& control) {
    wizard_ = windowOf(valueOf(control, "Install", "Handle"));
    sourceDirectory_ = valueOf(control, "Directories", "DataDir");
    loginScript_ = valueOf(control, "RemoteSite", "LoginScript");
    progress_ = {.siteId = valueOf(control, "RemoteSite", "SiteName"),
                 .totalSites = control.getInt("Install", "TotalSites"),
                 .siteIndex = control.getInt("Install", "SiteIndex")};
    const bool isComplete = wizard_ && !sourceDirectory_.empty() &&
                            !valueOf(control, "Directories", "ConsoleDir").empty() &&
                            !valueOf(control, "Directories", "AgentsDir").empty() &&
                            !valueOf(control, "Install", "Product").empty();
    return isComplete ? Status() : Status(Error::kInvalidData, kBadControlFile);
}

Status Installation::lookUpSite(WizardState& state) {
    TCSITELIST sites;
    if (sites.OPEN(sourceDirectory_) != kSiteOk) return {Error::kReadFault, kNoSiteDatabase};
    if (sites.GETSITERECORD(progress_.siteId, &site_) != kSiteOk) return {Error::kInvalidData, kNoSiteRecord};
    if (sites.GETSITECONNECTCONFIG(progress_.siteId, kDirectMethod, transfer_) != kSiteOk)
        return {Error::kInvalidData, kNoTransferInformation};
    progress_.siteName = site_.name();

    std::string script;
    state.isLoginScriptKnown =
        sites.GETLOGSCRIPTPATH(site_, script) == kSiteOk && state.loginScript.assign(script);
    return state.isLoginScriptKnown ? Status() : Status(Error::kReadFault, kNoSiteRecord);
}

Status Installation::prepareDirectories(WizardState& state) {
    TAMREL_ASSIGN(const std::string base, connection_.open(dataPath(), transfer_.SiteCfg_ExtraData));
    TAMREL_TRY(makeDirectory(joinPath(base, kConsoleDirectory), state.consoleDirectory));
    TAMREL_TRY(makeDirectory(joinPath(base, kAgentsDirectory), state.agentsDirectory));
    return makeDirectory(joinPath(base, dataDirectoryName(dataPath())), state.dataDirectory);
}

void Installation::showStatus(HWND owner) {
    owner_ = owner;
    status_.emplace(progress_).open(owner);
}

bool Installation::copySiteDatabase(const WizardState& state) const {
    const std::string source = joinPath(sourceDirectory_, kDatabaseName);
    const std::string target = joinPath(state.dataDirectory, kDatabaseName);
    TDBCOPYREQUEST request{.sourcePath = source.c_str(), .targetPath = target.c_str()};
    SendMessage(owner_, WM_COMMAND, kWizardBeginWait);
    const bool isCopied = isPrepared_ && !isSameFile(source, target) && TDBCOPYDATABASE(&request) == kTdbOk;
    SendMessage(owner_, WM_COMMAND, kWizardEndWait);
    if (!isCopied) log_.error(kCopyFailed);
    return isCopied;
}

bool Installation::recordIdentity(const WizardState& state) const {
    return isPrepared_ && log_.check(writeIdentity(state));
}

Status Installation::writeIdentity(const WizardState& state) const {
    TAMREL_TRY(
        IniFile::update(joinPath(state.consoleDirectory, "tadmin.cfg"), [this](IniFile& file) -> Status {
            TAMREL_TRY(file.set("Console", "SiteID", progress_.siteId));
            TAMREL_TRY(file.set("Console", "SiteName", progress_.siteName));
            return file.set("Journal", "JrnlFldPath", joinPath(consolePath(), "journal.fld"));
        }));
    return writeSetting(joinPath(state.agentsDirectory, "tadmin.dat"), "Options", "SITEID", progress_.siteId);
}

void Installation::handOverLoginScript(WizardState& state) const {
    if (loginScript_.empty() || !hasLoginScripts(Net_GetNetworkType()))
        state.isLoginScriptKnown = false;
    else if (state.isLoginScriptKnown && state.loginScript.assign(loginScript_))
        state.isLoginScriptChosen = state.mayChangeLoginScript = true;
}

void Installation::finish(bool hasSucceeded) {
    if (!std::exchange(isInProgress_, false)) return;
    status_.reset();
    if (hasSucceeded)
        log_.note(kCompleted);
    else
        log_.error(kAborted);
    isPrepared_ = false;
    connection_.close();
    PostMessage(wizard_, RegisterWindowMessage(kWizardContinueMessage));
}

std::string Installation::consolePath() const {
    return joinPath(directoryOf(dataPath()), kConsoleDirectory);
}

std::string Installation::agentsPath() const {
    return joinPath(directoryOf(dataPath()), kAgentsDirectory);
}

}  // namespace tamrel::rinstall
