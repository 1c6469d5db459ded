/*
 * Answers the LAN Manager and NetBIOS calls from the current network description. Calls that take
 * a server name pass through enter, which counts them, applies a planned failure and resolves the
 * server. The enumerations then gather names in a set and leave sizing and copying to ListBuffer.
 * Three of them are reachable from outside only through the pointers of findProcedure. The NetBIOS
 * calls need no network, and share one fixed handle without keeping track of who opened it.
 */
#include "os2/lan_manager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/network.h"
#include "base/path.h"
#include "base/site.h"
#include "calls.h"

namespace tamrel::os2::lanman {
namespace {

constexpr Code kInvalidHandle = 6;
constexpr Code kInvalidParameter = 87;
constexpr std::uint16_t kNetBiosHandle = 1;

// What a call is about: the network, and the server that it asks (null for the workstation itself).
struct Target {
    std::shared_ptr<const Network> network;
    // Points into the network above, so it is valid only as long as that shared pointer is held.
    const NetworkServer* server = nullptr;

    // A workstation keeps no accounts of its own.
    Accounts accounts() const { return server != nullptr ? server->accounts : Accounts(); }
    // Null or empty falls back to the logon domain, and without one to the network's domain. The
    // text is tested before the conversion because a std::string cannot be built from null.
    std::string domainOrOwn(const char* domain) const {
        if (!textOf(domain).empty()) return domain;
        return network->logonDomain.empty() ? network->domain : network->logonDomain;
    }
};

// The order of the checks decides which error wins: a planned failure, then a missing network,
// then the level, then the server. An unknown server asked at an unknown level therefore gives
// kInvalidLevel.
Reply<Target> enter(const char* call, const char* server, bool levelIsKnown = true) {
    if (const Code code = enterCall(call)) return {code};
    const auto network = Network::current();
    if (!network) return {kNetworkNotStarted};
    if (!levelIsKnown) return {kInvalidLevel};
    if (textOf(server).empty()) return {kNoError, {*network}};
    // A name without the leading backslashes is not even looked up, and ends as kBadNetworkPath.
    const NetworkServer* found = isUncPath(server) ? (*network)->findServer(server) : nullptr;
    return {found != nullptr ? kNoError : kBadNetworkPath, {*network, found}};
}

// The caller's side of an enumeration.
struct ListBuffer {
    void* data;
    std::uint16_t size;
    std::uint16_t* read;
    std::uint16_t* total;

    // Copies as many whole entries as fit and reports the full count. With 50 bytes and entries of
    // 21, 50 / 21 = 2 names fit; of 3 names, read becomes 2, total 3, and the answer is kMoreData.
    // Without a buffer nothing is read, but the total is still told. An entry needs room for its
    // ending zero, so 21 bytes hold at most 20 characters, and longer names are missing from the
    // total too.
    Code fill(NameSet names, std::size_t entrySize) const {
        if (read == nullptr || total == nullptr) return kInvalidParameter;
        // A name that is too long for an entry does not exist on such a network. Cut short, it would be
        // another's.
        std::erase_if(names, [entrySize](const std::string& name) { return name.size() >= entrySize; });
        *total = static_cast<std::uint16_t>(std::min<std::size_t>(names.size(), UINT16_MAX));
        *read = static_cast<std::uint16_t>(data != nullptr ? std::min(names.size(), size / entrySize) : 0);
        auto name = names.begin();
        for (std::size_t i = 0; i < *read; ++i)
            (void)storeText({static_cast<char*>(data) + i * entrySize, entrySize}, *name++);
        return *read == names.size() ? kNoError : kMoreData;
    }
};

Code groupEnum(const char* server, std::uint16_t level, void* buffer, std::uint16_t size, std::uint16_t* read,
               std::uint16_t* total) {
    // __func__ would be groupEnum here, so the name that failCall and callCount use is written
    // out.
    const auto target = enter("NetGroupEnum", server, level == kNameLevel);
    if (!target) return target.code;
    return ListBuffer{buffer, size, read, total}.fill(target->accounts().groups(), kAccountEntrySize);
}

Code groupGetUsers(const char* server, const char* group, std::uint16_t level, void* buffer,
                   std::uint16_t size, std::uint16_t* read, std::uint16_t* total) {
    const auto target = enter("NetGroupGetUsers", server, level == kNameLevel);
    if (!target) return target.code;
    const Accounts accounts = target->accounts();
    // An unknown group has its own code, so an empty list means a group without users.
    if (!accounts.groups().contains(textOf(group))) return kGroupNotFound;
    // Accounts tell the groups of a user, not the users of a group, so all users are gone through.
    NameSet members = accounts.users();
    std::erase_if(members, [&](const std::string& user) { return !accounts.groupsOf(user).contains(group); });
    return ListBuffer{buffer, size, read, total}.fill(std::move(members), kAccountEntrySize);
}

Code serverEnum2(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                 std::uint16_t* read, std::uint16_t* total, std::uint32_t serverTypes, const char* domain) {
    const auto target = enter("NetServerEnum2", server, level == kNameLevel);
    if (!target) return target.code;
    NameSet names;
    for (const auto& [name, candidate] : target->network->servers) {
        // This must be a comparison, not a test of the bit: kAllServerTypes has that bit set as
        // well. Other type masks do not narrow the list. The domain argument counts only when
        // servers are listed.
        if (serverTypes == kDomainEnumeration)
            names.insert(candidate.domain);
        else if (equalIgnoringCase(candidate.domain, target->domainOrOwn(domain)))
            names.insert(name);
    }
    return ListBuffer{buffer, size, read, total}.fill(std::move(names), kServerEntrySize);
}

// In the order of WorkstationInfo.
std::array<std::string, 5> workstationTexts(const Target& target) {
    if (target.server != nullptr) return {target.server->name, "", target.server->domain, "", ""};
    const Workstation::Identity identity = Workstation::identity();
    const Network& network = *target.network;
    return {identity.machine, identity.user, network.domain, network.logonDomain,
            join(network.otherDomains, " ")};
}

}  // namespace

// The size covers the five pointers and each text with its ending zero. With 8-byte pointers, the
// texts PC, ANN, OFFICE and two empty ones need 40 + 3 + 4 + 7 + 1 + 1 = 56 bytes. The total is
// told before a short or null buffer is refused, so a caller can ask first and allocate then.
Code NetWkstaGetInfo(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                     std::uint16_t* totalSize) {
    const auto target = enter(__func__, server, level == kWorkstationLevel);
    if (!target) return target.code;
    if (totalSize == nullptr) return kInvalidParameter;

    const auto texts = workstationTexts(*target);
    std::size_t needed = sizeof(WorkstationInfo);
    for (const std::string& text : texts) needed += text.size() + 1;
    *totalSize = static_cast<std::uint16_t>(std::min<std::size_t>(needed, UINT16_MAX));
    if (buffer == nullptr || size < needed) return kBufferTooSmall;

    char* free = static_cast<char*>(buffer) + sizeof(WorkstationInfo);
    // Copies one text to the free place, moves that place behind its zero, and returns where the
    // text begins.
    const auto place = [&free](const std::string& text) {
        return std::strcpy(std::exchange(free, free + text.size() + 1), text.c_str());
    };
    const WorkstationInfo info{place(texts[0]), place(texts[1]), place(texts[2]), place(texts[3]),
                               place(texts[4])};
    // Copied as bytes, since the caller's buffer need not be aligned for pointers. The pointers
    // lead into this same buffer, so the info does not survive its release.
    std::memcpy(buffer, &info, sizeof info);
    return kNoError;
}

Code NetUserEnum(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                 std::uint16_t* read, std::uint16_t* total) {
    const auto target = enter(__func__, server, level == kNameLevel);
    if (!target) return target.code;
    return ListBuffer{buffer, size, read, total}.fill(target->accounts().users(), kAccountEntrySize);
}

Code NetGetDCName(const char* server, const char* domain, char* buffer, std::uint16_t size) {
    const auto target = enter(__func__, server);
    if (!target) return target.code;
    // The server argument only has to resolve; the controller is sought in the whole network.
    const NetworkServer* controller = target->network->findController(target->domainOrOwn(domain));
    if (controller == nullptr) return kControllerNotFound;
    return buffer != nullptr && storeText({buffer, size}, "\\\\" + controller->name) ? kNoError
                                                                                     : kBufferTooSmall;
}

// A planned failure shows as null whatever its code, just like an unknown name. The braces make
// the compiler check each function against its published type before the cast drops that type.
void* findProcedure(std::string_view name) {
    if (enterCall(__func__) != kNoError) return nullptr;
    if (name == "NetGroupEnum") return reinterpret_cast<void*>(NetGroupEnum{groupEnum});
    if (name == "NetGroupGetUsers") return reinterpret_cast<void*>(NetGroupGetUsers{groupGetUsers});
    if (name == "NetServerEnum2") return reinterpret_cast<void*>(NetServerEnum2{serverEnum2});
    return nullptr;
}

Reply<std::uint16_t> NetBiosOpen(std::string_view device) {
    if (const Code code = enterCall(__func__)) return {code};
    if (device != "NET1") return {kBadNetworkPath};
    return {kNoError, kNetBiosHandle};
}

Code NetBiosSubmit(std::uint16_t handle, const NetBiosControlBlock& request) {
    if (const Code code = enterCall(__func__)) return code;
    if (handle != kNetBiosHandle) return kInvalidHandle;
    if (request.command != kNetBiosAdapterStatus || request.callName[0] != '*') return kInvalidParameter;
    if (request.buffer.size() < kAdapterStatusSize) return kBufferTooSmall;
    // Only the address at the front is written; the other bytes of the caller's buffer stay as
    // they were.
    std::ranges::copy(Workstation::identity().node, request.buffer.begin());
    return kNoError;
}

Code NetBiosClose(std::uint16_t handle) {
    if (const Code code = enterCall(__func__)) return code;
    return handle == kNetBiosHandle ? kNoError : kInvalidHandle;
}

}  // namespace tamrel::os2::lanman
