#include "wizard.h"

#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/process.h"
#include "base/scope_exit.h"
#include "base/site.h"
#include "rinstall/rinstall.h"
#include "velnet/network.h"

namespace tamrel::batchins {
namespace {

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
    const Status status = runSteps(state);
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

Status Wizard::runSteps(WizardState& state) const {
    TAMREL_TRY(call(REMREADWANSETUPALLFILE, state));
    if (isSameFile(joinPath(state.consoleDirectory, "TADMIN.CFG"), Site::consoleSettingsPath()))
        return {Error::kAlreadyExists, "Its data path lies in the directory of this site."};
    TAMREL_TRY(call(REMDISPLAYINSTALLSTATUS, state));
    TAMREL_TRY(copyProduct(job_.product.code, state.consoleDirectory));
    TAMREL_TRY(passOnShares(directoryOf(state.consoleDirectory)));
    TAMREL_TRY(call(REMCOPYSITEDB, state));
    TAMREL_TRY(call(REMMODIFYTADMINCFG, state));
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
