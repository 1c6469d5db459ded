/*
 * Turns the network settings file into a Network and answers questions about its servers. Parsing
 * first reads the general section, then registers the site's server, the primary server and the
 * servers named by shares, and last applies the sections about single servers. Servers are created
 * on first mention, so those sections may come in any order, and a malformed entry that is
 * detected fails the whole parse. The current network is cached for the process and handed out as
 * a shared constant object, so a caller keeps a consistent view while a newer one replaces it.
 */
#include "base/network.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/site.h"

namespace tamrel {
namespace {

constexpr std::string_view kNetworkSection = "Network";
constexpr std::string_view kDefaultDomain = "WORKGROUP";
constexpr std::size_t kMaxVolumeNameLength = 16;

Status badEntry(std::string_view section, std::string_view key) {
    return {Error::kInvalidData, formatText("The network file has a bad entry %s in [%s]", key, section)};
}

// Keeps empty items, because callers that read fixed fields count positions: "a,,b" gives three
// items.
std::vector<std::string> listOf(std::string_view text) {
    std::vector<std::string> items = split(text, ',');
    for (std::string& item : items) item = std::string(trim(item));
    return items;
}

std::vector<std::string> namesOf(std::string_view text) {
    std::vector<std::string> names = listOf(text);
    std::erase(names, "");
    return names;
}

// Accepts 0 to 65535, so the cast below can't cut anything off; 65536 gives nothing.
std::optional<std::uint16_t> wordOf(std::string_view text) {
    const auto number = parseInteger(text);
    if (!number || *number < 0 || *number > UINT16_MAX) return std::nullopt;
    return static_cast<std::uint16_t>(*number);
}

// All or nothing: one bad number rejects the list, while an empty list is valid and gives no
// words.
std::optional<std::vector<std::uint16_t>> wordsOf(const std::vector<std::string>& texts) {
    std::vector<std::uint16_t> words;
    for (const std::string& text : texts) {
        const auto word = wordOf(text);
        if (!word) return std::nullopt;
        words.push_back(*word);
    }
    return words;
}

template <typename Number>
bool readHex(std::string_view digits, Number& number) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number, 16);
    // The end check refuses trailing characters: "1G" stops after the 1 and fails, although
    // from_chars itself reports no error.
    return error == std::errc() && end == digits.data() + digits.size();
}

std::optional<NetworkVolume> parseVolume(const IniFile::Entry& entry) {
    const auto words = wordsOf(listOf(entry.value));
    // The value must hold exactly six numbers, and the last one is only a flag, where anything but
    // 0 means true.
    if (!words || words->size() != 6 || entry.key.size() > kMaxVolumeNameLength) return std::nullopt;
    const auto& w = *words;
    return NetworkVolume{toUpper(entry.key), w[0], w[1], w[2], w[3], w[4], w[5] != 0};
}

std::optional<NetworkStation> parseStation(const IniFile::Entry& entry) {
    const auto fields = listOf(entry.value);
    // A comma inside a name would make a fifth field, so such an entry is refused. The two names
    // may be empty.
    if (fields.size() != 4) return std::nullopt;
    const auto number = wordOf(entry.key);
    const auto address = NodeAddress::parse(fields[2]);
    // The time splits at dashes, blanks and colons into six numbers, year first, and isValid()
    // then rejects combinations that are no real time.
    const auto time = wordsOf(splitWords(fields[3], "- :"));
    if (!number || !address || !time || time->size() != 6) return std::nullopt;
    const auto& t = *time;
    const DateTime loginTime{t[0], t[1], t[2], t[3], t[4], t[5]};
    if (!loginTime.isValid()) return std::nullopt;
    return NetworkStation{*number, fields[0], fields[1], *address, loginTime};
}

template <typename Item>
Status parseEach(const IniFile& file, const std::string& section,
                 std::optional<Item> (*parse)(const IniFile::Entry&), std::vector<Item>& items) {
    for (const IniFile::Entry& entry : file.entries(section)) {
        auto item = parse(entry);
        if (!item) return badEntry(section, entry.key);
        items.push_back(std::move(*item));
    }
    return {};
}

NetworkServer& addServer(Network& network, std::string_view name) {
    const std::string upper = toUpper(name);
    // An existing server is returned unchanged. A new one copies the network's domain as it is
    // now, so that domain must be set before the first call.
    return network.servers
        .try_emplace(upper,
                     NetworkServer{.name = upper, .domain = network.domain, .accounts = Accounts::ofHost()})
        .first->second;
}

void describeServer(const IniFile& file, const std::string& section, NetworkServer& server) {
    server.domain = file.get(section, "Domain", server.domain);
    server.isController = file.getInt(section, "Controller") != 0;
    server.tracksTransactions = file.getInt(section, "Transactions") != 0;
    for (const std::string& path : namesOf(file.get(section, "TransactionalFiles")))
        server.transactionalFiles.insert(path);
    if (const auto users = file.find(section, "Users")) {
        // Servers start with the host's accounts. A Users entry switches to a list of the server's
        // own, even if its value, such as ",", names nobody.
        if (server.accounts.isOfHost()) server.accounts = Accounts();
        for (const std::string& user : namesOf(*users)) server.accounts.addUser(user);
    }
}

// A section about one server is named "KIND SERVER".
Status parseServerSection(const IniFile& file, const std::string& section, Network& network) {
    const auto words = splitWords(toUpper(section));
    // Skips sections such as Network and Shares, which are a single word. A two-word section of an
    // unknown kind is ignored too and adds no server.
    if (words.size() != 2) return {};
    const std::string& kind = words[0];
    const std::string& name = words[1];
    if (kind == "VOLUMES") return parseEach(file, section, parseVolume, addServer(network, name).volumes);
    if (kind == "CONNECTIONS")
        return parseEach(file, section, parseStation, addServer(network, name).stations);
    if (kind == "SERVER") describeServer(file, section, addServer(network, name));
    if (kind == "GROUPS")
        for (const auto& [group, members] : file.entries(section))
            addServer(network, name).accounts.addGroup(group, namesOf(members));
    return {};
}

}  // namespace

/// Written by hand, since the queue's keys of log records spell the station's address each time.
std::string NodeAddress::text() const {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    // Filling with colons leaves the separator in place at index 8, the one position that neither
    // loop writes.
    std::string text(9 + 2 * node.size(), ':');
    // Digit 0 takes the top four bits and digit 7 the lowest, so 0x12AB becomes 000012AB with its
    // leading zeros.
    for (std::size_t digit = 0; digit < 8; ++digit) text[digit] = kDigits[network >> (28 - 4 * digit) & 0xF];
    for (std::size_t byte = 0; byte < node.size(); ++byte) {
        text[9 + 2 * byte] = kDigits[node[byte] >> 4];
        text[10 + 2 * byte] = kDigits[node[byte] & 0xF];
    }
    return text;
}

std::optional<NodeAddress> NodeAddress::parse(std::string_view text) {
    constexpr std::size_t kNetworkDigits = 8;
    NodeAddress address;
    // The exact length is checked first, which keeps each substr() below within the text.
    // Lower-case digits are accepted, though text() writes capitals.
    if (text.size() != kNetworkDigits + 1 + 2 * address.node.size() || text[kNetworkDigits] != ':' ||
        !readHex(text.substr(0, kNetworkDigits), address.network))
        return std::nullopt;
    for (std::size_t i = 0; i < address.node.size(); ++i)
        if (!readHex(text.substr(kNetworkDigits + 1 + 2 * i, 2), address.node[i])) return std::nullopt;
    return address;
}

Result<Network> Network::parse(const IniFile& file, std::string_view siteServer) {
    Network network;
    if (const auto text = file.find(kNetworkSection, "Type")) {
        const auto type = wordOf(*text);
        if (!type) return badEntry(kNetworkSection, "Type");
        network.type = *type;
    }
    const auto unsupported = wordsOf(namesOf(file.get(kNetworkSection, "Unsupported")));
    if (!unsupported) return badEntry(kNetworkSection, "Unsupported");
    network.unsupportedFunctions.insert(unsupported->begin(), unsupported->end());
    network.domain = file.get(kNetworkSection, "Domain", kDefaultDomain);
    network.logonDomain = file.get(kNetworkSection, "LogonDomain");
    network.otherDomains = namesOf(file.get(kNetworkSection, "OtherDomains"));

    // Must follow the reading of the domain, which each new server copies.
    addServer(network, siteServer);
    const std::string primary = file.get(kNetworkSection, "PrimaryServer");
    // Takes the name from the stored server, so primaryServer has the upper-case spelling of the
    // key in servers.
    network.primaryServer = addServer(network, primary.empty() ? siteServer : primary).name;
    // A server known only through a share gets an entry as well. Keys that don't split as UNC
    // paths are passed over.
    for (const IniFile::Entry& share : file.entries("Shares"))
        if (const auto parts = splitUncPath(share.key)) addServer(network, parts->server);
    for (const std::string& section : file.sections()) TAMREL_TRY(parseServerSection(file, section, network));
    return network;
}

Result<std::shared_ptr<const Network>> Network::current() {
    struct Source {
        HostPath site;
        FileInfo file;
        bool operator==(const Source&) const = default;
    };
    static std::mutex mutex;
    static Source cachedSource;
    static std::shared_ptr<const Network> cached;
    static std::uint64_t cachedInSnapshot = 0;

    const std::uint64_t snapshot = SettingsSnapshot::current();
    HostPath site = Site::root();
    {
        const std::lock_guard lock(mutex);
        // Within one settings snapshot and for the same site, the cached network is returned
        // without asking for the file's state. Snapshot 0 never takes this shortcut.
        if (cached != nullptr && snapshot != 0 && snapshot == cachedInSnapshot && site == cachedSource.site)
            return cached;
    }
    const std::string path = Site::networkFilePath();
    // The file's state is read without holding the mutex, so callers on the shortcut needn't wait
    // for the file system.
    const Source source{std::move(site), fileInfo(path).valueOr({})};
    const std::lock_guard lock(mutex);
    // Checked again under the lock, since another thread may have loaded the same state meanwhile.
    // The file is parsed only if the site or the file's information differs.
    if (cached == nullptr || source != cachedSource) {
        TAMREL_ASSIGN(const IniFile file, IniFile::load(path));
        TAMREL_ASSIGN(Network network, parse(file, Site::serverName()));
        cached = std::make_shared<const Network>(std::move(network));
        // Set only after load and parse succeed, so a failure leaves the old cache and its source
        // together and the next call tries again.
        cachedSource = source;
    }
    cachedInSnapshot = snapshot;
    return cached;
}

const NetworkServer* Network::findServer(std::string_view name) const {
    if (name.starts_with("\\\\")) name.remove_prefix(2);
    // An empty name, or one of just two backslashes, means the primary server. The pointer refers
    // into this Network, so a caller must hold on to the Network while using it.
    const auto found = servers.find(name.empty() ? primaryServer : name);
    return found != servers.end() ? &found->second : nullptr;
}

const NetworkServer* Network::findController(std::string_view domainName) const {
    // Goes by each server's own domain, which may differ from the network's, and returns the first
    // match in the order of servers.
    for (const auto& [name, server] : servers)
        if (server.isController && equalIgnoringCase(server.domain, domainName)) return &server;
    return nullptr;
}

std::optional<UncParts> splitUncPath(std::string_view path) {
    if (!isUncPath(path)) return std::nullopt;
    path.remove_prefix(2);
    const auto takeName = [&path] {
        const std::string_view name(path.begin(), std::ranges::find_if(path, isPathSeparator));
        // Drops the name and the separator after it; the minimum covers a name that ends the path
        // with no separator.
        path.remove_prefix(std::min(name.size() + 1, path.size()));
        return name;
    };
    // Braces evaluate left to right, which this relies on, as each call shortens path:
    // \\MAIN\DATA\a\b gives MAIN, DATA and a\b. \\MAIN alone has no share and is refused below.
    const UncParts parts{takeName(), takeName(), path};
    if (parts.server.empty() || parts.share.empty()) return std::nullopt;
    return parts;
}

}  // namespace tamrel
