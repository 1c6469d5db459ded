#pragma once

// Where this process works: its site and its workstation. docs/formats/site.md describes both folders.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/drives.h"
#include "base/export.h"
#include "base/file.h"
#include "base/status.h"

namespace tamrel {

/// The folder that all workstations of a site reach. It is drive S: on each of them.
class TAMREL_API Site {
public:
    static constexpr char kDrive = 'S';
    static constexpr std::size_t kIdLength = 3;

    /// From TAMREL_SITE, else under XDG_DATA_HOME. It need not exist.
    static HostPath root();
    /// Fails, saying what to do, unless the folder holds a site that can be used safely.
    static Status check();
    /// Fails, saying what to do, if the folder lies on a file server that cannot keep the workstations
    /// apart, or is mounted so. Unlike check(), it tries a lock there.
    static Status checkServer();
    /// The part of checkServer() that only looks at the mount, which costs no round trip: fails where the
    /// folder is mounted so that the workstations cannot be kept apart. A folder that is not there passes.
    static Status checkMount();
    /// What follows a site's layout: nothing, or its files, made by the same program.
    enum class Files { kNone, kToFollow };
    /// Lays out the folders and settings of a new site at root(). The id is three letters or digits. Where
    /// its files follow, the site stays unfinished until finishCreation(): other programs are refused it,
    /// and a creation that was cut off before the end is begun again.
    static Status create(std::string_view id, Files files = Files::kNone);
    /// The part of create() that changes nothing: fails for a bad id, or a folder that holds a site.
    static Status checkCreatable(std::string_view id);
    /// The file beside the console settings that a creation whose files follow holds a lock on while it
    /// runs, from before it changes anything until it is done; its maker keeps in it what it needs to know
    /// should the creation be cut off. Taking it is refused while another creation holds it.
    static std::string creationMarkPath();
    static Result<File> takeCreationMark();
    /// Ends the site's being unfinished, and then deletes the mark.
    static Status finishCreation(File mark);
    /// Deletes a mark that this program holds, and ends its hold.
    static Status dropCreationMark(File mark);
    /// Fails, saying what to do, where the folder holds a site whose creation has not ended: it was cut off,
    /// or goes on elsewhere.
    static Status checkFinished();
    /// Whether root() holds what a creation that was cut off left: settings, but no site that is whole.
    static bool holdsCutOffCreation();

    /// Where the console and its modules are told that they lie: TADMIN.CFG, field and filter files.
    static std::string programDirectory();
    /// The same for the workstation agents: TADMIN.DAT.
    static std::string agentsDirectory();
    /// The shared databases.
    static std::string dataDirectory();
    /// TADMIN.CFG, TADMIN.DAT, and the file that describes the network. The last need not exist.
    static std::string consoleSettingsPath();
    static std::string agentSettingsPath();
    static std::string networkFilePath();

    /// [Console] SiteID of TADMIN.CFG; empty if there is none.
    static std::string id();
    /// The server that holds the site, which is its share ADMIN.
    static std::string serverName();
};

/// The folder that stands for one PC. It is made on first use.
class TAMREL_API Workstation {
public:
    struct Identity {
        std::string machine;
        std::string user;  ///< Empty when nobody is logged on.
        std::uint32_t network = 0;
        std::array<std::uint8_t, 6> node{};
    };

    /// From TAMREL_WORKSTATION, else under XDG_DATA_HOME.
    static HostPath root();
    /// What the workstation's settings say. Otherwise the host's names, and a node address that follows
    /// from the host and the folder.
    static Identity identity();
    static Status setIdentity(const Identity& identity);

    /// "C:\WINDOWS", which holds WIN.INI and other settings of this workstation.
    static std::string windowsDirectory();
    /// "C:\TEMP".
    static std::string tempDirectory();
    /// A folder that only this user can enter, for the sockets and locks of running programs.
    static HostPath privateDirectory();
};

/// While one lives on this thread, the settings files of the site and the workstation (TADMIN.CFG, the
/// network file, the workstation's own) are each looked at once, for the work of one request reads them many
/// times over and each look is a round trip to the file server. What a file said at that look holds until
/// the outermost one ends; the first look after it sees every change, made here or on another workstation.
/// Nothing that writes those files belongs inside one.
class TAMREL_API SettingsSnapshot {
public:
    SettingsSnapshot();
    ~SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot&) = delete;
    SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;

    /// Tells the outermost snapshot alive on this thread from every other; 0 when there is none.
    static std::uint64_t current();
};

/// Moves this process, and the programs that it starts, to another site and workstation. Mappings and
/// current directories start afresh, and the settings of both are read again. An empty path leaves that
/// choice as it is.
TAMREL_API void enterSite(const HostPath& site, const HostPath& workstation = {});

}  // namespace tamrel
