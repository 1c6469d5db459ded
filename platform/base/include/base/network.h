#pragma once

// The servers, domains and accounts of the site's network (docs/formats/network.md).

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/export.h"
#include "base/ini_file.h"
#include "base/status.h"
#include "base/text.h"

namespace tamrel {

using NameSet = std::set<std::string, LessIgnoringCase>;

/// Where a workstation is on the wire.
struct TAMREL_API NodeAddress {
    std::uint32_t network = 0;
    std::array<std::uint8_t, 6> node{};

    /// "0000002A:0080C7123456".
    std::string text() const;
    static std::optional<NodeAddress> parse(std::string_view text);
};

/// The users and groups of one server: those that the network file lists, or else the host's.
class TAMREL_API Accounts {
public:
    static Accounts ofHost();

    void addUser(std::string_view user);
    /// Its members become users too.
    void addGroup(std::string_view group, const std::vector<std::string>& members);

    bool isOfHost() const { return ofHost_; }
    NameSet users() const;
    NameSet groups() const;
    NameSet groupsOf(std::string_view user) const;

private:
    bool ofHost_ = false;
    NameSet users_;
    std::map<std::string, NameSet, LessIgnoringCase> members_;
};

struct NetworkVolume {
    std::string name;
    std::uint16_t totalBlocks = 0;
    std::uint16_t sectorsPerBlock = 0;
    std::uint16_t availableBlocks = 0;
    std::uint16_t totalEntries = 0;
    std::uint16_t availableEntries = 0;
    bool removable = false;
};

/// A workstation that a server counts as logged in.
struct NetworkStation {
    std::uint16_t number = 0;
    std::string user;
    std::string machine;
    NodeAddress address;
    DateTime loginTime;
};

struct NetworkServer {
    std::string name;  ///< In upper case.
    std::string domain;
    bool isController = false;
    bool tracksTransactions = false;
    NameSet transactionalFiles;  ///< Each "VOLUME\DIR\FILE".
    Accounts accounts;
    std::vector<NetworkVolume> volumes;
    std::vector<NetworkStation> stations;
};

struct TAMREL_API Network {
    static constexpr std::uint16_t kDefaultType = 3;

    std::uint16_t type = kDefaultType;
    std::string primaryServer;
    std::string domain;  ///< That the workstations belong to.
    std::string logonDomain;
    std::vector<std::string> otherDomains;
    std::set<std::uint16_t> unsupportedFunctions;
    /// Those that the file describes or gives a share, and the site's own.
    std::map<std::string, NetworkServer, LessIgnoringCase> servers;

    /// The network of the current site. The file is read again whenever it has changed.
    static Result<std::shared_ptr<const Network>> current();
    /// kInvalidData, naming the entry, for a value that makes no sense.
    static Result<Network> parse(const IniFile& file, std::string_view siteServer);

    /// The name may have its two backslashes; an empty one means the primary server.
    const NetworkServer* findServer(std::string_view name) const;
    const NetworkServer* findController(std::string_view domainName) const;
};

/// The parts of "\\SERVER\SHARE\REST", as views into the path.
struct UncParts {
    std::string_view server;
    std::string_view share;
    std::string_view rest;
};
TAMREL_API std::optional<UncParts> splitUncPath(std::string_view path);

}  // namespace tamrel
