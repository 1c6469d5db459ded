// Users, groups, file servers and membership.

#include <cstring>

#include "connection.h"
#include "nw3prov/shims.h"

namespace tamrel::netprov {
namespace {

using namespace nw3prov;

// Until `visit` answers false. The client ends a scan with an error, so errors cannot be told from the end.
template <typename Visit>
Status scan(const char* server, std::uint16_t type, Visit visit) {
    // A server that cannot be found also ends the loop at once, so the caller gets kOk and no
    // records.
    const auto connection = Connection::to(server);
    std::uint32_t lastId = netware::kScanStart;
    while (const auto object = connection.ask(netware::scanObject, std::string_view("*"), type, lastId)) {
        if (!visit(*object)) break;
        // The client finds the next object from the ID of the last one, so the scan would repeat
        // the first object without this step.
        lastId = object->id;
    }
    return kOk;
}

// Takes a segment as an array of four-byte IDs that ends at the first 0 or with the data, whose
// size must be a multiple of four. The bytes are copied out because they need not be aligned, then
// reversed: 0x01000000 as read becomes ID 1.
std::vector<std::uint32_t> idsIn(const netware::PropertySegment& segment) {
    std::vector<std::uint32_t> ids;
    for (std::size_t offset = 0; offset < segment.data.size(); offset += sizeof(std::uint32_t)) {
        std::uint32_t id = 0;
        std::memcpy(&id, &segment.data[offset], sizeof id);
        if (id == 0) break;
        ids.push_back(NW3_SWAPLONG(id));
    }
    return ids;
}

}  // namespace

// Looks for the group in the user's own list of groups, not for the user among the group's
// members. Each failure, an unknown server included, becomes kNotMember.
Status NW3_ISMEMBEROFGROUP(std::uint32_t, const char* server, const char* group, const char* user) {
    return okOr(kNotMember,
                Connection::to(server).ask(netware::isObjectInSet, textOf(user), netware::kUserObject,
                                           netware::kGroupsProperty, textOf(group), netware::kGroupObject));
}

Status NW3_GROUPSIMINENUM(std::uint32_t network, const char* server, const char* user, Value data,
                          Callback<NameRecord> callback) {
    const auto connection = Connection::to(server);
    NameRecord record{
        .server = server, .extra = reinterpret_cast<Value>(user), .data = data, .network = network};
    // Segments count from 1 and are read until one says that no more follow.
    for (std::uint8_t number = 1;; ++number) {
        const auto segment = connection.ask(netware::readProperty, textOf(user), netware::kUserObject,
                                            netware::kGroupsProperty, number);
        if (!segment) return segment.code;

        // A group that has no name any more is passed over, unless it is the segment's last.
        os2::Code lastCode = os2::kNoError;
        for (const std::uint32_t id : idsIn(*segment)) {
            const auto group = connection.ask(netware::objectById, id);
            lastCode = group.code;
            // The name is borrowed from `group`, which lives for this round only, so the record
            // must be reported before the round ends.
            record.name = group->name.c_str();
            if (group && !report(callback, record)) return kOk;
        }
        // Only the code of the segment's last ID counts. If the first of two look-ups fails,
        // reading goes on; if the second fails, its code is returned even when more segments
        // follow.
        if (lastCode != os2::kNoError || !segment->moreFollow) return lastCode;
    }
}

Status NW3_GROUPSENUM(std::uint32_t network, const char* server, Value data, Callback<NameRecord> callback) {
    // The callback gets a pointer into the scanned object, which is gone once the scan moves on,
    // so a name to be kept must be copied.
    return scan(server, netware::kGroupObject, [&](const netware::Object& group) {
        return report(callback, {.server = server,
                                 .name = group.name.c_str(),
                                 .extra = reinterpret_cast<Value>(""),
                                 .data = data,
                                 .network = network});
    });
}

Status NW3_USERSENUM(std::uint32_t network, const char* server, Value data, Callback<NameRecord> callback) {
    return scan(server, netware::kUserObject, [&](const netware::Object& user) {
        return report(callback, {.server = server,
                                 .name = user.name.c_str(),
                                 .extra = user.id,
                                 .data = data,
                                 .network = network});
    });
}

Status NW3_SERVERSENUM(std::uint32_t network, const char* server, Value data,
                       Callback<ServerRecord> callback) {
    // The servers listed are those that the bindery of the one server asked knows about.
    return scan(server, netware::kFileServerObject, [&](const netware::Object& found) {
        return report(callback, {.name = found.name.c_str(), .data = data, .network = network});
    });
}

Status NW3_GETEVERYONEGROUP(std::uint32_t, char* buffer, std::uint16_t size) {
    return copyOut(netware::kEveryoneGroup, buffer, size);
}

}  // namespace tamrel::netprov
