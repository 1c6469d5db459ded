#include "base/site.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>

#include "base/file.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/ini_file.h"
#include "base/path.h"
#include "base/text.h"
#include "drive_map.h"
#include "file_server.h"
#include "host.h"
#include "renaming.h"

namespace tamrel {
namespace {

constexpr const char* kSiteVariable = "TAMREL_SITE";
constexpr const char* kWorkstationVariable = "TAMREL_WORKSTATION";
constexpr std::string_view kConsoleSettings = "console\\TADMIN.CFG";
constexpr std::string_view kSiteDatabase = "TADMIN.SIT";
constexpr std::string_view kIdentity = "Identity";

std::string_view variable(const char* name) {
    return textOf(std::getenv(name));
}

std::string hostName() {
    char name[HOST_NAME_MAX + 1] = {};
    gethostname(name, HOST_NAME_MAX);
    return name;
}

HostPath chosenFolder(const char* variableName, std::string_view defaultName) {
    if (const std::string_view chosen = variable(variableName); !chosen.empty())
        return base::absolute({std::string(chosen)});
    HostPath data{std::string(variable("XDG_DATA_HOME"))};
    if (data.empty()) data = HostPath{std::string(variable("HOME"))} / ".local/share";
    return base::absolute(data / "tamrel" / defaultName);
}

std::string onSiteDrive(std::string_view relativePath) {
    return std::string{Site::kDrive, ':', '\\'}.append(relativePath);
}

bool isValidSiteId(std::string_view id) {
    const auto isAllowed = [](char c) { return isDigit(c) || (toUpper(c) >= 'A' && toUpper(c) <= 'Z'); };
    return id.size() == Site::kIdLength && std::ranges::all_of(id, isAllowed);
}

std::string hostUserName() {
    passwd entry;
    passwd* found = nullptr;
    char buffer[4096];
    getpwuid_r(geteuid(), &entry, buffer, sizeof buffer, &found);
    return found ? utf8ToAnsi(found->pw_name) : formatText("USER%u", geteuid());
}

/// A locally administered address, from an FNV-1a hash of what tells this workstation from all others.
std::array<std::uint8_t, 6> derivedNodeAddress() {
    const Bytes machineId = base::readHostFile({"/etc/machine-id"}, "", kDefaultReadLimit).valueOr({});
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const unsigned char byte : hostName() + std::string(asText(machineId)) + Workstation::root().native)
        hash = (hash ^ byte) * 0x100000001B3;
    std::array<std::uint8_t, 6> node{0x02};
    for (std::size_t place = 1; place < node.size(); ++place) node[place] = hash >> (8 * place + 16);
    return node;
}

std::optional<std::array<std::uint8_t, 6>> parseNodeAddress(std::string_view text) {
    std::array<std::uint8_t, 6> node;
    const std::optional<std::int64_t> number = parseInteger(text, 16);
    if (!number || text.size() != 2 * node.size()) return std::nullopt;
    for (std::size_t place = 0; place < node.size(); ++place)
        node[place] = *number >> 8 * (node.size() - 1 - place);
    return node;
}

thread_local int snapshotDepth = 0;
thread_local std::uint64_t snapshotNumber = 0;
std::atomic<std::uint64_t> lastSnapshotNumber{0};

}  // namespace

SettingsSnapshot::SettingsSnapshot() {
    if (snapshotDepth++ == 0) snapshotNumber = ++lastSnapshotNumber;
}

SettingsSnapshot::~SettingsSnapshot() {
    if (--snapshotDepth == 0) snapshotNumber = 0;
}

std::uint64_t SettingsSnapshot::current() {
    return snapshotNumber;
}

HostPath Site::root() {
    return chosenFolder(kSiteVariable, "site");
}

namespace {

constexpr std::string_view kConsoleSection = "Console";
constexpr std::string_view kIdKey = "SiteID";
/// Set with the ID where the site's files are still to be made, and cleared once they are.
constexpr std::string_view kUnfinishedKey = "Unfinished";
/// Held on the creation's mark while it runs; far from what the mark holds, which a server may bar to others.
constexpr ByteRange kCreatorsLock{1u << 30, 1};

/// Whether this program is making the site, which it may then use unfinished.
bool creatingHere = false;

enum class Holds { kNoSettings, kSite, kNoId, kUnfinished };

/// What the folder holds: a site once its console settings name its ID and no creation is unfinished. A
/// creation that was cut off before it wrote the ID may have left the settings without it, even empty.
Result<Holds> whatFolderHolds() {
    if (!fileExists(Site::consoleSettingsPath())) return Holds::kNoSettings;
    TAMREL_ASSIGN(const IniFile settings, IniFile::load(Site::consoleSettingsPath()));
    if (settings.get(kConsoleSection, kIdKey).empty()) return Holds::kNoId;
    return creatingHere || settings.get(kConsoleSection, kUnfinishedKey).empty() ? Holds::kSite
                                                                                 : Holds::kUnfinished;
}

Result<bool> holdsSite() {
    TAMREL_ASSIGN(const Holds holds, whatFolderHolds());
    return holds == Holds::kSite;
}

bool isBeingCreatedElsewhere() {
    const Result<File> mark = File::open(Site::creationMarkPath());
    return mark && mark->isLockedByOther(kCreatorsLock).valueOr(false);
}

Status beingCreated() {
    return {Error::kSharingViolation,
            formatText("The site in %s is being created. Try again once that is done.",
                       utf8ToAnsi(Site::root().native))};
}

Status cutOff() {
    return {
        Error::kPathNotFound,
        formatText("The creation of the site in %s was cut off. Make it again with \"tamrel site create\".",
                   utf8ToAnsi(Site::root().native))};
}

}  // namespace

Status Site::check() {
    TAMREL_ASSIGN(const Holds holds, whatFolderHolds());
    // A creation that runs elsewhere may not have written the settings yet.
    if (holds == Holds::kNoSettings && isBeingCreatedElsewhere()) return beingCreated();
    if (holds == Holds::kNoSettings)
        return {Error::kPathNotFound,
                formatText("There is no site in %s. Make one with \"tamrel site create\", or set %s to its "
                           "directory.",
                           utf8ToAnsi(root().native), kSiteVariable)};
    if (holds != Holds::kSite) return isBeingCreatedElsewhere() ? beingCreated() : cutOff();
    // Only the mount is looked at: each command checks the site, and a lock tried costs round trips.
    return checkMount();
}

Status Site::checkFinished() {
    TAMREL_ASSIGN(const Holds holds, whatFolderHolds());
    if (holds != Holds::kUnfinished) return {};
    return isBeingCreatedElsewhere() ? beingCreated() : cutOff();
}

bool Site::holdsCutOffCreation() {
    const Holds holds = whatFolderHolds().valueOr(Holds::kSite);
    return holds == Holds::kNoId || holds == Holds::kUnfinished;
}

std::string Site::creationMarkPath() {
    return joinPath(programDirectory(), "TADMIN.CF~");
}

Result<File> Site::takeCreationMark() {
    TAMREL_TRY(base::createHostDirectories(root()));
    TAMREL_TRY(checkMount());
    TAMREL_TRY(createDirectories(programDirectory()));
    TAMREL_ASSIGN(File mark, File::open(creationMarkPath(),
                                        {.access = Access::kReadWrite, .creation = Creation::kOpenOrCreate}));
    if (const Status locked = mark.tryLock(kCreatorsLock); !locked.ok())
        return locked.error() == Error::kLockViolation ? beingCreated() : locked;
    return mark;
}

Status Site::checkCreatable(std::string_view id) {
    if (!isValidSiteId(id)) return {Error::kInvalidArgument, "A site ID is three letters or digits."};
    TAMREL_ASSIGN(const bool isSite, holdsSite());
    if (isSite) return {Error::kAlreadyExists, utf8ToAnsi(root().native) + " already holds a site."};
    return {};
}

Status Site::create(std::string_view id, Files files) {
    TAMREL_TRY(checkCreatable(id));
    TAMREL_TRY(base::createHostDirectories(root()));
    TAMREL_TRY(checkMount());
    for (const std::string& directory : {programDirectory(), agentsDirectory(), dataDirectory()})
        TAMREL_TRY(createDirectories(directory));
    // The console's ID last: until it is there, the folder holds no site, and a new creation may begin again.
    // Where the files follow, it comes marked unfinished, in the same write.
    TAMREL_TRY(writeSetting(agentSettingsPath(), "Options", "SITEID", toUpper(id)));
    TAMREL_TRY(IniFile::update(consoleSettingsPath(), [&](IniFile& settings) {
        if (files == Files::kToFollow) {
            TAMREL_TRY(settings.set(kConsoleSection, kUnfinishedKey, "1"));
        } else {
            settings.remove(kConsoleSection, kUnfinishedKey);
        }
        return settings.set(kConsoleSection, kIdKey, toUpper(id));
    }));
    creatingHere = files == Files::kToFollow;
    base::resetDrives();  // The site's share is named after its ID.
    return checkServer();
}

Status Site::finishCreation(File mark) {
    // All under the mark's lock, so that another creation that gets past it finds a site, and refuses: one
    // that took a new mark while the settings still said unfinished would go on over this one's files. A
    // mark that is left where this one dies before deleting it keeps nobody from the finished site.
    TAMREL_TRY(IniFile::update(consoleSettingsPath(), [](IniFile& settings) {
        settings.remove(kConsoleSection, kUnfinishedKey);
        return Status();
    }));
    creatingHere = false;
    return dropCreationMark(std::move(mark));
}

Status Site::dropCreationMark(File mark) {
    // While its lock is held, so that no other creation opens the file that goes.
    TAMREL_TRY(deleteHeldFile(mark));
    mark.close();
    return {};
}

Status Site::checkServer() {
    return base::checkFileServer(root(), toHostPath(consoleSettingsPath()).valueOr(HostPath{}));
}

Status Site::checkMount() {
    return base::checkFileServer(root(), {});
}

std::string Site::programDirectory() {
    return onSiteDrive("console");
}

std::string Site::agentsDirectory() {
    return onSiteDrive("agents");
}

std::string Site::dataDirectory() {
    const std::string chosen = base::loadSettings(root(), kConsoleSettings).get("Data", "DefDataDir");
    if (!chosen.empty())
        return isFullPath(chosen) ? chosen : normalizePath(joinPath(programDirectory(), chosen));
    const std::string usual = onSiteDrive("data");
    if (directoryExists(usual)) return usual;
    // A remote installation names the directory after the site's network path, and records that nowhere.
    for (const FileInfo& entry : listDirectory(onSiteDrive("")).valueOr({}))
        if (fileExists(joinPath(onSiteDrive(entry.name), kSiteDatabase))) return onSiteDrive(entry.name);
    return usual;
}

std::string Site::consoleSettingsPath() {
    return onSiteDrive(kConsoleSettings);
}

std::string Site::agentSettingsPath() {
    return joinPath(agentsDirectory(), "TADMIN.DAT");
}

std::string Site::networkFilePath() {
    return onSiteDrive(base::kNetworkFileName);
}

std::string Site::id() {
    return base::loadSettings(root(), kConsoleSettings).get(kConsoleSection, kIdKey);
}

std::string Site::serverName() {
    const std::string named = base::loadSettings(root(), base::kNetworkFileName).get("Network", "Server");
    return toUpper(named.empty() ? "FS" + id() : named);
}

HostPath Workstation::root() {
    return chosenFolder(kWorkstationVariable, "workstation");
}

Workstation::Identity Workstation::identity() {
    const IniFile settings = base::loadSettings(root(), base::kWorkstationFileName);
    const std::optional<std::string> machine = settings.find(kIdentity, "Machine");
    const std::optional<std::string> user = settings.find(kIdentity, "User");
    const auto node = parseNodeAddress(settings.get(kIdentity, "Node"));
    return {machine ? *machine : toUpper(utf8ToAnsi(hostName().substr(0, hostName().find('.')))),
            user ? *user : toUpper(hostUserName()),
            static_cast<std::uint32_t>(parseInteger(settings.get(kIdentity, "Network"), 16).value_or(1)),
            node ? *node : derivedNodeAddress()};
}

Status Workstation::setIdentity(const Identity& identity) {
    std::string node;
    for (const std::uint8_t byte : identity.node) node += formatText("%02X", byte);
    TAMREL_ASSIGN(const std::string path, toDosPath(root() / base::kWorkstationFileName));
    return IniFile::update(path, [&](IniFile& settings) -> Status {
        TAMREL_TRY(settings.set(kIdentity, "Machine", identity.machine));
        TAMREL_TRY(settings.set(kIdentity, "User", identity.user));
        TAMREL_TRY(settings.set(kIdentity, "Network", formatText("%08X", identity.network)));
        return settings.set(kIdentity, "Node", node);
    });
}

std::string Workstation::windowsDirectory() {
    return "C:\\WINDOWS";
}

std::string Workstation::tempDirectory() {
    return "C:\\TEMP";
}

HostPath Workstation::privateDirectory() {
    const HostPath directory = root() / "run";
    base::createHostDirectories(directory, 0700).ignore();  // Whoever uses it reports the failure.
    return directory;
}

void enterSite(const HostPath& site, const HostPath& workstation) {
    if (!site.empty()) setenv(kSiteVariable, base::absolute(site).c_str(), 1);
    if (!workstation.empty()) setenv(kWorkstationVariable, base::absolute(workstation).c_str(), 1);
    base::resetDrives();
}

}  // namespace tamrel
