#include "wizard.h"

#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/module.h"
#include "base/path.h"
#include "base/process.h"
#include "base/scope_exit.h"
#include "base/site.h"
#include "rinstall/rinstall.h"
#include "velnet/network.h"

namespace tamrel::batchins {
namespace {

std::string settingsPathOf(const WizardState& state) {
    return joinPath(state.consoleDirectory, fileNameOf(Site::consoleSettingsPath()));
}

Status copyProduct(std::string_view code, std::string_view target) {
    const std::string source = joinPath(wanjob::disksDirectory(), code);
    TAMREL_ASSIGN(const std::vector<FileInfo> files, listDirectory(source));
    for (const FileInfo& file : files) {
        const bool describesDisks = equalIgnoringCase(file.name, wanjob::kProductFileName) ||
                                    equalIgnoringCase(file.name, wanjob::kDiskListName);
        if (file.isRegular && !describesDisks)
            TAMREL_TRY(copyFile(joinPath(source, file.name), joinPath(target, file.name)));
    }
    return {};
}

/// The paths in the site database lead through this site's shares, so the new site must know them too.
Status passOnShares(std::string_view siteDirectory) {
    const std::string path = joinPath(siteDirectory, fileNameOf(Site::networkFilePath()));
    return IniFile::update(path, [](IniFile& network) -> Status {
        for (const Share& share : listShares())
            if (!network.find("Shares", share.unc))
                TAMREL_TRY(network.set("Shares", share.unc, share.root.native));
        return {};
    });
}

/// A site's directory is the one above its data path, so two paths that are neighbours lead to the same.
Status checkIsNoOtherSite(const WizardState& state, std::string_view id) {
    const std::string settings = settingsPathOf(state);
    if (isSameFile(settings, Site::consoleSettingsPath()))
        return {Error::kAlreadyExists, "Its data path lies in the directory of this site."};
    const std::string present = readSetting(settings, "Console", "SiteID");
    if (present.empty() || equalIgnoringCase(present, id)) return {};
    return {Error::kAlreadyExists, formatText("Its data path lies in the directory of site %s.", present)};
}

/// Without this, a directory that happens to be called "data" would be taken for the site's.
Status recordDataDirectory(const WizardState& state) {
    return IniFile::update(settingsPathOf(state), [&](IniFile& settings) {
        if (!settings.get("Data", "DefDataDir").empty()) return Status();
        return settings.set("Data", "DefDataDir",
                            formatText("%c:\\%s", Site::kDrive, fileNameOf(state.dataDirectory)));
    });
}

/// Has "tamrel site complete" make the other settings and databases. A process works in one site only.
Status completeSite(const WizardState& state) {
    TAMREL_ASSIGN(const HostPath program, findInstalledProgram("tamrel-site"));
    TAMREL_ASSIGN(const HostPath root, toHostPath(directoryOf(state.consoleDirectory)));
    const std::string errorsPath = joinPath(state.controlDirectory, "errors.txt");
    TAMREL_ASSIGN(const File errors,
                  File::open(errorsPath, {Access::kWrite, Deny::kNone, Creation::kCreateNew}));
    TAMREL_ASSIGN(Process process, Process::start({.program = program,
                                                   .arguments = {"complete"},
                                                   .environment = {"TAMREL_SITE=" + root.native},
                                                   .errorOutput = errors.descriptor()}));
    if (process.wait() == 0) return {};
    const std::string reason = utf8ToAnsi(trim(readTextFile(errorsPath).valueOr("")));
    return {Error::kGeneralFailure, "Its files could not be created. " + reason};
}

}  // namespace

Wizard::Wizard(const wanjob::Job& job) : job_(job) {
    create({});
}

Status Wizard::install(std::size_t place) {
    const std::string directory =
        joinPath(Workstation::tempDirectory(), formatText("%08lX.WAN", randomNumber()));
    TAMREL_TRY(createDirectories(directory));
    const ScopeExit cleanUp([&] { removeTree(directory).ignore(); });
    TAMREL_TRY(writeControlFile(joinPath(directory, kWizardControlFile), place));

    WizardState state;
    state.controlDirectory.assignCut(directory);
    mayContinue_ = false;
    Net_Init();  // Without a network, a site on a drive can still be reached.
    const Status status = runSteps(state, job_.sites[place].id);
    state.hasSucceeded = status.ok();
    REMSILENTEXITHOOKPROC(handle(), 0, 0, &state);
    PumpMessages();
    return mayContinue_ || !status.ok() ? status : Status(Error::kGeneralFailure);
}

Status Wizard::writeControlFile(const std::string& path, std::size_t place) const {
    IniFile control;
    TAMREL_TRY(control.set("Install", "LogFile", job_.logFile));
    TAMREL_TRY(control.set("Install", "Product", job_.product.code));
    TAMREL_TRY(control.set("Install", "TotalSites", std::to_string(job_.sites.size())));
    TAMREL_TRY(control.set("Install", "SiteIndex", std::to_string(place + 1)));
    TAMREL_TRY(control.set("Install", "Handle", formatText("%X", handle())));
    TAMREL_TRY(control.set("Directories", "ConsoleDir", Site::programDirectory()));
    TAMREL_TRY(control.set("Directories", "AgentsDir", Site::agentsDirectory()));
    TAMREL_TRY(control.set("Directories", "DataDir", Site::dataDirectory()));
    TAMREL_TRY(control.set("RemoteSite", "SiteName", job_.sites[place].id));
    return control.save(path);
}

Status Wizard::runSteps(WizardState& state, std::string_view siteId) const {
    TAMREL_TRY(call(REMREADWANSETUPALLFILE, state));
    TAMREL_TRY(checkIsNoOtherSite(state, siteId));
    TAMREL_TRY(call(REMDISPLAYINSTALLSTATUS, state));
    TAMREL_TRY(copyProduct(job_.product.code, state.consoleDirectory));
    TAMREL_TRY(passOnShares(directoryOf(state.consoleDirectory)));
    TAMREL_TRY(call(REMCOPYSITEDB, state));
    TAMREL_TRY(call(REMMODIFYTADMINCFG, state));
    TAMREL_TRY(recordDataDirectory(state));
    TAMREL_TRY(completeSite(state));
    return call(REMSILENTFINDLOGINSCRIPT, state);
}

Status Wizard::call(WizardHook* hook, WizardState& state) const {
    const bool isDone = hook(handle(), 0, 0, &state);
    PumpMessages();
    return isDone ? Status() : Status(Error::kGeneralFailure, "The log says why.");
}

LRESULT Wizard::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RegisterWindowMessage(kWizardContinueMessage)) mayContinue_ = true;
    return Window::onMessage(message, wParam, lParam);
}

}  // namespace tamrel::batchins
