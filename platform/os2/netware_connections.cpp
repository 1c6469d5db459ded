// Attachments, the stations of a server, and messages to them.

#include <algorithm>

#include "base/site.h"
#include "calls.h"
#include "netware_client.h"

namespace tamrel::os2::netware {
namespace {

// The constructor of Client attaches the primary server before the others, which gives it the
// first slot.
constexpr ConnectionId kPrimaryId = 1;
constexpr std::array<std::uint8_t, 2> kShellSocket{0x40, 0x03};

bool isThisMachine(const NetworkStation& station) {
    return equalIgnoringCase(station.machine, Workstation::identity().machine);
}

class Client {
public:
    // The primary server may list this machine too, so find keeps it from being attached twice.
    // Without a network all slots stay free. Servers beyond the eighth attachment are left out,
    // because attach then finds no slot.
    Client() {
        const auto network = Network::current();
        if (!network) return;
        attach((*network)->primaryServer);
        for (const auto& [name, server] : (*network)->servers)
            if (find(name) == 0 && std::ranges::any_of(server.stations, isThisMachine)) attach(name);
    }

    // These two give 0 when there is no such slot.
    ConnectionId find(std::string_view server) const {
        // IDs count from 1, slots from 0. An empty name matches the first free slot, which attach
        // uses to find its place.
        for (ConnectionId id = 1; id <= kMaxAttachments; ++id)
            if (equalIgnoringCase(slots_[id - 1].server, server)) return id;
        return 0;
    }
    ConnectionId attach(const std::string& server) {
        const ConnectionId id = find("");
        if (id != 0) slots_[id - 1] = {server, Clock::localNow()};
        return id;
    }

    // Null for an ID out of range and for a free slot. The pointer leads into the client's own
    // array, so it must not be kept across forgetAttachments.
    Attachment* at(ConnectionId id) {
        return id >= 1 && id <= kMaxAttachments && !slots_[id - 1].server.empty() ? &slots_[id - 1] : nullptr;
    }

    // Any ID is taken unchecked; defaultId judges it at the time of use. After prefer(99), or once
    // the preferred server is detached, the default is the primary connection again.
    void prefer(ConnectionId id) { preferred_ = id; }
    ConnectionId defaultId() { return at(preferred_) != nullptr ? preferred_ : kPrimaryId; }

private:
    std::array<Attachment, kMaxAttachments> slots_;
    ConnectionId preferred_ = 0;
};

std::optional<Client> theClient;

// The client comes into being at the first call that needs it, and attaches according to the
// network of that moment. After forgetAttachments the next such call starts afresh.
Client& client() {
    return theClient ? *theClient : theClient.emplace();
}

Reply<ConnectionId> idIfAttached(const char* call, ConnectionId id, Code otherwise) {
    if (const Code code = enterCall(call)) return {code};
    if (client().at(id) == nullptr) return {otherwise};
    return {kNoError, id};
}

// Number 0 never names a station. The result is a copy because callers pass the temporary list
// that stations() returns.
std::optional<NetworkStation> stationAt(const std::vector<NetworkStation>& stations, std::uint32_t number) {
    const auto found = std::ranges::find(stations, number, &NetworkStation::number);
    return found != stations.end() && number != 0 ? std::optional(*found) : std::nullopt;
}

}  // namespace

void forgetAttachments() {
    theClient.reset();
}

// The network is read again at each call, while the attachments persist. A server that has left
// the file makes its connection invalid, though its slot is still taken. The link holds the
// network, so the server pointer lasts as long as the link.
Reply<Link> enter(const char* call, ConnectionId connection) {
    if (const Code code = enterCall(call)) return {code};
    Attachment* attachment = client().at(connection);
    const auto network = Network::current();
    const NetworkServer* server =
        attachment && network ? (*network)->findServer(attachment->server) : nullptr;
    if (server == nullptr) return {kInvalidConnection};
    return {kNoError, {*network, server, attachment}};
}

DateAndTime dateAndTimeOf(const DateTime& time) {
    DateAndTime bytes;
    // The values are computed as int and narrowed to bytes by the copy; the year 1995 becomes 95.
    std::ranges::copy(std::array{time.year - kYearByteBase, time.month, time.day, time.hour, time.minute,
                                 time.second, time.dayOfWeek()},
                      bytes.begin());
    return bytes;
}

std::vector<NetworkStation> Link::stations() const {
    std::vector<NetworkStation> all = server->stations;
    if (std::ranges::any_of(all, isThisMachine)) return all;
    // Takes the lowest free number: beside stations 1, 2 and 4 this workstation becomes 3.
    std::uint16_t number = 1;
    while (stationAt(all, number)) ++number;
    // Attaching is no login; only the primary server knows the user.
    const Workstation::Identity self = Workstation::identity();
    const std::string user = server->name == network->primaryServer ? self.user : "";
    all.push_back({number, user, self.machine, {self.network, self.node}, attachment->since});
    return all;
}

Code initialize() {
    return enterCall(__func__);
}

Reply<ConnectionId> findConnection(std::string_view server) {
    // The slot is looked up before the call is counted, so even a call that is made to fail
    // creates the client. For an empty name, find may give a free slot, which idIfAttached then
    // refuses.
    return idIfAttached(__func__, client().find(server), kNoConnectionToServer);
}

Reply<ConnectionId> defaultConnection() {
    return idIfAttached(__func__, client().defaultId(), kInvalidConnection);
}

Reply<ConnectionId> primaryConnection() {
    return idIfAttached(__func__, kPrimaryId, kInvalidConnection);
}

Code setDefaultConnection(ConnectionId connection) {
    if (const Code code = enterCall(__func__)) return code;
    client().prefer(connection);
    return kNoError;
}

Reply<ConnectionId> attach(std::string_view name) {
    if (const Code code = enterCall(__func__)) return {code};
    const auto network = Network::current();
    // An empty name must not get further, since it marks a free slot.
    const NetworkServer* server = network && !name.empty() ? (*network)->findServer(name) : nullptr;
    if (server == nullptr) return {kUnknownServer};
    if (const ConnectionId id = client().find(server->name)) return {kAlreadyAttached, id};
    // The slot keeps the server's name as the file spells it, not as the caller did. With all
    // eight slots taken the ID is 0.
    const ConnectionId id = client().attach(server->name);
    return {id != 0 ? kNoError : kNoFreeConnectionSlot, id};
}

Code detach(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    // An empty server name frees the slot; broadcast mode and transaction state go with it.
    if (link) *link->attachment = {};
    return link.code;
}

Reply<std::uint16_t> ownConnectionNumber(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    const auto stations = link->stations();
    // The search needs no check for the end, because stations() adds this machine when the file
    // does not list it.
    return {kNoError, std::ranges::find_if(stations, isThisMachine)->number};
}

Reply<Login> loginAt(ConnectionId connection, std::uint32_t number) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    const auto station = stationAt(link->stations(), number);
    if (!station) return {kBadStationNumber};
    // Attached but not logged in is a success, with a login that is all zero.
    if (station->user.empty()) return {};
    // A user whom the bindery does not know is still reported, with ID 0 and a name cut to 47
    // characters.
    const Object stranger{0, kUserObject, toUpper(station->user).substr(0, kMaxNameLength)};
    return {
        kNoError,
        {link->findObject(station->user, kUserObject).value_or(stranger), dateAndTimeOf(station->loginTime)}};
}

Reply<InternetAddress> internetAddressOf(ConnectionId connection, std::uint32_t number) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    const auto station = stationAt(link->stations(), number);
    if (!station) return {kBadStationNumber};
    return {kNoError, {highByteFirst(station->address.network), station->address.node, kShellSocket}};
}

Reply<std::vector<std::uint32_t>> connectionNumbersOf(ConnectionId connection, std::string_view name,
                                                      std::uint16_t type) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    std::vector<std::uint32_t> numbers;
    for (const NetworkStation& station : link->stations())
        if (type == kUserObject && !name.empty() && equalIgnoringCase(station.user, name))
            numbers.push_back(station.number);
    // A known object without stations gives an empty list, not an error. A logged-in user who is
    // missing from the bindery is still found by the station.
    if (numbers.empty() && !link->findObject(name, type)) return {kNoSuchObject};
    return {kNoError, numbers};
}

Reply<std::vector<std::uint8_t>> broadcast(ConnectionId connection, std::string_view text,
                                           std::span<const std::uint32_t> numbers) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    // The message is kept with all numbers asked for, including those without a station; only the
    // result bytes tell them apart. They follow the order of the numbers, and a number given twice
    // gets two.
    keepMessage({link->server->name, {numbers.begin(), numbers.end()}, std::string(text)});
    const auto stations = link->stations();
    std::vector<std::uint8_t> results;
    for (const std::uint32_t number : numbers)
        results.push_back(stationAt(stations, number) ? kMessageDelivered : kMessageNoSuchStation);
    return {kNoError, results};
}

Code broadcastToConsole(ConnectionId connection, std::string_view text) {
    const auto link = enter(__func__, connection);
    // The empty list of numbers marks a message to the console.
    if (link) keepMessage({link->server->name, {}, std::string(text)});
    return link.code;
}

Reply<std::uint8_t> broadcastMode(ConnectionId connection) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    return {kNoError, link->attachment->broadcastMode};
}

Code setBroadcastMode(ConnectionId connection, std::uint8_t mode) {
    const auto link = enter(__func__, connection);
    // The mode belongs to this attachment alone, and is stored without a check of its range.
    if (link) link->attachment->broadcastMode = mode;
    return link.code;
}

Reply<ProtocolVersion> ipxVersion() {
    // A planned failure changes only the code; the version is filled in either way.
    return {enterCall(__func__), {3, 10}};
}

Reply<ProtocolVersion> spxVersion() {
    return {enterCall(__func__), {3, 2}};
}

}  // namespace tamrel::os2::netware
