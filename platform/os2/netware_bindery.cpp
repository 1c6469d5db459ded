// A server's users, groups and fellow servers.

#include <algorithm>

#include "base/path.h"
#include "netware_client.h"

namespace tamrel::os2::netware {
namespace {

constexpr std::uint8_t kSetProperty = 0x02;
// 128 bytes / 4 bytes = 32 IDs.
constexpr std::size_t kIdsPerSegment = sizeof(PropertySegment::data) / sizeof(Object::id);

// An ID is the type in the high byte, and below it the object's place among those of its type.
void addObjects(std::vector<Object>& objects, std::uint16_t type, const NameSet& names) {
    // The first group gets 0x02000001, the next 0x02000002. A name that is too long is left out
    // and uses up no number. Since IDs follow from the position in the set, a change of the names
    // can shift them.
    std::uint32_t id = std::uint32_t{type} << 24;
    for (const std::string& name : names)
        if (name.size() <= kMaxNameLength) objects.push_back({++id, type, toUpper(name)});
}

template <typename Predicate>
Reply<Object> firstObjectWhere(const Link& link, Predicate predicate) {
    for (const Object& object : link.objects())
        if (predicate(object)) return {kNoError, object};
    return {kNoSuchObject};
}

// The one property there is: the groups of a user.
Reply<std::vector<Object>> setOf(const Link& link, std::string_view name, std::uint16_t type,
                                 std::string_view property) {
    // A missing object is told apart from a missing property, so this check comes first.
    if (!link.findObject(name, type)) return {kNoSuchObject};
    if (type != kUserObject || property != kGroupsProperty) return {kNoSuchProperty};
    NameSet groups = link.server->accounts.groupsOf(name);
    // Every user belongs to this group, whatever the accounts say, so the set of a known user has
    // a member.
    groups.emplace(kEveryoneGroup);
    std::vector<Object> members = link.objects();
    std::erase_if(members, [&](const Object& object) {
        return object.type != kGroupObject || !groups.contains(object.name);
    });
    return {kNoError, members};
}

}  // namespace

// Built anew for each call. The types are added as 1, 2, 4, which keeps the IDs rising; scanObject
// relies on that.
std::vector<Object> Link::objects() const {
    NameSet groups = server->accounts.groups();
    groups.emplace(kEveryoneGroup);
    NameSet servers;
    for (const auto& [name, other] : network->servers) servers.insert(name);

    std::vector<Object> all;
    addObjects(all, kUserObject, server->accounts.users());
    addObjects(all, kGroupObject, groups);
    addObjects(all, kFileServerObject, servers);
    return all;
}

// Names are kept in capitals, so the comparison ignores case.
std::optional<Object> Link::findObject(std::string_view name, std::uint16_t type) const {
    const auto found = firstObjectWhere(*this, [&](const Object& object) {
        return object.type == type && equalIgnoringCase(object.name, name);
    });
    return found ? std::optional(*found) : std::nullopt;
}

Reply<Object> scanObject(ConnectionId connection, std::string_view pattern, std::uint16_t type,
                         std::uint32_t lastId) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    // The first match above lastId is the next one because the list is in the order of IDs. The
    // start value needs its own test, as no ID is greater than 0xFFFFFFFF.
    return firstObjectWhere(*link, [&](const Object& object) {
        return object.type == type && (lastId == kScanStart || object.id > lastId) &&
               (pattern == "*" || matchesWildcard(pattern, object.name));
    });
}

Reply<Object> objectById(ConnectionId connection, std::uint32_t id) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    return firstObjectWhere(*link, [id](const Object& object) { return object.id == id; });
}

Reply<PropertySegment> readProperty(ConnectionId connection, std::string_view name, std::uint16_t type,
                                    std::string_view property, std::uint8_t segment) {
    const auto link = enter(__func__, connection);
    if (!link) return {link.code};
    const auto members = setOf(*link, name, type, property);
    if (!members) return {members.code};
    // With 33 groups, segment 1 holds 32 and says that more follow, segment 2 holds the last one,
    // and segment 3 would begin at 64 and does not exist.
    if (segment == 0 || (segment - 1) * kIdsPerSegment >= members->size()) return {kNoSuchSegment};

    const auto rest = std::span(*members).subspan((segment - 1) * kIdsPerSegment);
    PropertySegment value{.moreFollow = rest.size() > kIdsPerSegment, .flags = kSetProperty};
    auto out = value.data.begin();
    // The data starts out as zeros, so a segment that is not full already has its ending 0.
    for (const Object& member : rest.first(std::min(rest.size(), kIdsPerSegment)))
        out = std::ranges::copy(highByteFirst(member.id), out).out;
    return {kNoError, value};
}

// An unknown user or property gives the code from setOf; kNoSuchMember means that the set exists
// but lacks the member.
Code isObjectInSet(ConnectionId connection, std::string_view name, std::uint16_t type,
                   std::string_view property, std::string_view member, std::uint16_t memberType) {
    const auto link = enter(__func__, connection);
    if (!link) return link.code;
    const auto members = setOf(*link, name, type, property);
    if (!members) return members.code;
    for (const Object& object : *members)
        if (object.type == memberType && equalIgnoringCase(object.name, member)) return kNoError;
    return kNoSuchMember;
}

}  // namespace tamrel::os2::netware
