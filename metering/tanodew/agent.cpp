#include "agent.h"

#include "base/module.h"
#include "base/path.h"
#include "base/site.h"
#include "tautil/agent_settings.h"
#include "texts.h"
#include "velnet/network.h"
#include "window/icon.h"
#include "window/message_box.h"

namespace tamrel::tanodew {
namespace {

constexpr std::string_view kInstanceLockFile = "TANODEW.LCK";

std::nullptr_t refuse(std::string_view text) {
    MessageBeep(MB_ICONSTOP);
    MessageBox(0, text, kCaption, MB_ICONSTOP);
    return nullptr;
}

}  // namespace

Result<Options> parseOptions(const CommandLine& commandLine) {
    Options options{.isHidden = commandLine.hasSwitch("HIDDEN"),
                    .refusesOnFailure = commandLine.hasSwitch("NOEXEC"),
                    .resets = commandLine.hasSwitch("RESET")};
    if (commandLine.hasSwitch("D")) {
        const std::string path = commandLine.switchValue("D").value_or("");
        if (path.empty()) return Status(Error::kInvalidArgument, "/D needs the path of a licence database.");
        TAMREL_ASSIGN(options.databasePath, pathFromArgument(ansiToUtf8(path)));
    }
    if (commandLine.hasSwitch("LOCKINGTIMEOUT")) {
        const auto seconds = parseInteger(commandLine.switchValue("LOCKINGTIMEOUT").value_or(""));
        if (!seconds || *seconds < 0 || *seconds > UINT16_MAX)
            return Status(Error::kInvalidArgument, "/LOCKINGTIMEOUT needs a number of seconds.");
        options.lockingTimeout = static_cast<std::uint16_t>(*seconds);
    }
    return options;
}

std::unique_ptr<Agent> Agent::start(const Options& options) {
    Result<File> lock = File::open(joinPath(Workstation::windowsDirectory(), kInstanceLockFile),
                                   {Access::kReadWrite, Deny::kAll, Creation::kOpenOrCreate});
    if (!lock) return lock.error() == Error::kSharingViolation ? nullptr : refuse(kCannotInstallText);
    for (const RivalAgent& rival : kRivalAgents)
        if (Module::findLoaded(rival.module)) return refuse(rival.text);

    // Metering on a site whose locks do not keep the workstations apart would let seats be taken twice.
    if (const Status server = Site::checkServer(); !server.ok()) return refuse(server.message());
    // Nor may it meter on one whose creation goes on, or was cut off and will be made again.
    if (const Status finished = Site::checkFinished(); !finished.ok()) return refuse(finished.message());
    const std::string programDirectory = Site::agentsDirectory();
    const std::optional<std::string> dataDirectory = TaUtil_LocateDataDir(programDirectory);
    if (!dataDirectory) return refuse(kNoSettingsText);
    if (!TaUtil_CheckUpgrade(programDirectory)) return refuse(kUpgradeText);
    const std::optional<std::string> siteId = TaUtil_GetSiteID(programDirectory);
    if (!siteId) return refuse(kNoSiteIdText);
    LSSITEIDSET(siteId->c_str());

    std::unique_ptr<Agent> agent(new Agent(*std::move(lock), programDirectory, *dataDirectory, options));
    if (!agent->openWindow(options)) return refuse(kCannotInstallText);
    return agent;
}

Agent::Agent(File instanceLock, std::string programDirectory, std::string dataDirectory,
             const Options& options)
    : instanceLock_(std::move(instanceLock)),
      config_(std::move(programDirectory), std::move(dataDirectory), options),
      window_(config_, options) {
    Net_Init();
    // A start that has failed would give its status to every later request.
    if (config_->keepFilesOpen && !openFiles_.emplace(config_.databasePath().c_str())) openFiles_.reset();
}

Agent::~Agent() {
    window_.destroy();
    UnregisterClass(kAgentWindowClass);
    Net_Done();
}

bool Agent::openWindow(const Options& options) {
    RegisterClass({.name = kAgentWindowClass, .icon = Icon::Metering});
    if (!window_.create({.className = kAgentWindowClass, .text = std::string(kCaption), .style = WS_CAPTION}))
        return false;
    if (!options.isHidden && !config_->agentHidden) ShowWindow(window(), SW_SHOWMINIMIZED);

    // Nothing is started before the message loop runs.
    if (options.resets && config_.isMetering()) {
        const LsStatus status = LSRELEASEALL(config_.databasePath().c_str());
        if (status != kLsSuccess && config_->displaySystemErrors)
            window_.notify(LSGetMessage(status), MB_ICONSTOP);
    }
    return true;
}

}  // namespace tamrel::tanodew
