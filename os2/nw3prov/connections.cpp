// Attachments, and who is logged in where.

#include <algorithm>
#include <bit>

#include "base/text.h"
#include "connection.h"
#include "nw3prov/shims.h"

namespace tamrel::netprov {
namespace {

using namespace nw3prov;

constexpr std::size_t kMaxAttachNameLength = 64;

// The address holds the network as four bytes with the highest first. Bytes 00 00 00 2A read as
// 0x2A000000 on a little-endian machine, and the swap makes that 42.
std::uint32_t networkNumberOf(const netware::InternetAddress& address) {
    return NW3_SWAPLONG(std::bit_cast<std::uint32_t>(address.network));
}

// The weekday comes last in the client's time, so copying as many elements as the shorter
// ServerTime has leaves it out.
ServerTime withoutWeekday(const netware::DateAndTime& time) {
    ServerTime result;
    std::copy_n(time.begin(), result.size(), result.begin());
    return result;
}

// Fills in who is at the record's connection number; answers the first code that is not 0.
os2::Code describeStation(const Connection& connection, ConnectionRecord& record) {
    // The caller must have set the number; the other fields are overwritten only by answers that
    // succeed.
    const std::uint32_t number = record.number;
    const auto login = connection.ask(netware::loginAt, number);
    if (login) {
        copyOut(login->user.name, record.objectName, sizeof record.objectName);
        record.loginTime = withoutWeekday(login->time);
    }
    // Asked even when the login look-up failed, so the record may get an address without a name.
    // The login's code still takes precedence in the result.
    const auto address = connection.ask(netware::internetAddressOf, number);
    if (address) {
        record.network = address->network;
        record.node = address->node;
    }
    return login ? address.code : login.code;
}

}  // namespace

Status NW3_GETCURRENTUSERNAME(std::uint32_t, const char* server, char* buffer, std::uint16_t size) {
    const auto login = Connection::to(server).askAboutUs(netware::loginAt);
    return login ? copyOut(login->user.name, buffer, size) : login.code;
}

Status NW3_GETCONNECTIONINFO(std::uint32_t, const char* server, ConnectionRecord* record) {
    if (record == nullptr) return kFailed;
    const auto connection = Connection::to(server);
    const auto number = connection.ask(netware::ownConnectionNumber);
    if (!number) return number.code;
    // Stored before the look-ups, because describeStation reads it, and it stays in the record if
    // they fail.
    record->number = *number;
    return describeStation(connection, *record);
}

// Describes the station afresh and compares it with the caller's record. Names may differ in case,
// but the login time must be equal, so the same user logged in anew counts as a change. A failed
// look-up counts as one too.
Status NW3_VERIFYCONNECTION(std::uint32_t, const char* server, const ConnectionRecord* record) {
    if (record == nullptr) return kFailed;
    ConnectionRecord now{.number = record->number};
    const bool same = describeStation(Connection::to(server), now) == os2::kNoError &&
                      equalIgnoringCase(fieldText(now.objectName), fieldText(record->objectName)) &&
                      now.loginTime == record->loginTime && now.node == record->node &&
                      now.network == record->network;
    return same ? kOk : kConnectionChanged;
}

Status NW3_GETCONNINFO2(std::uint16_t connectionNumber, ConnectionRecord2* record) {
    if (record == nullptr) return kFailed;
    const auto login = Connection::byDefault().ask(netware::loginAt, connectionNumber);
    // Number, name and type are written whether or not the look-up succeeds; ID and login time
    // keep the caller's values on failure. This login time includes the weekday.
    record->number = connectionNumber;
    copyOut(login->user.name, record->objectName, sizeof record->objectName);
    record->objectType = login->user.type;
    if (login) {
        record->objectId = login->user.id;
        record->loginTime = login->time;
    }
    return login.code;
}

Status NW3_GETNICADDRESS(std::uint32_t, AddressRecord* record) {
    if (record == nullptr) return kFailed;
    // Differs from NW3_GETINTNETADDRESS on failure: the record is overwritten all the same, and
    // the client's code is reduced to kFailed.
    const auto address = Connection::byDefault().askAboutUs(netware::internetAddressOf);
    *record = {.network = networkNumberOf(*address), .node = address->node};
    return okOr(kFailed, address.code);
}

Status NW3_GETINTNETADDRESS(std::uint32_t connectionNumber, InternetAddress* record) {
    if (record == nullptr) return kFailed;
    const auto connection = Connection::byDefault();
    // Number 0 asks about our own station.
    const auto address = connectionNumber == 0 ? connection.askAboutUs(netware::internetAddressOf)
                                               : connection.ask(netware::internetAddressOf, connectionNumber);
    if (address) *record = {networkNumberOf(*address), address->node, address->socket};
    return address.code;
}

Status NW3_GETSERVERNAME(char* name) {
    // Connection 0 stands for the default one in NW3_GETFILESERVERNAME.
    return NW3_GETFILESERVERNAME(0, name);
}

Status NW3_GETPRIMARYSERVER(std::uint32_t, char* buffer, std::uint16_t size) {
    const std::uint16_t primary = NW3_GETPRIMARYCONNECTIONID();
    char name[kNw3NameBufferSize];
    // A primary of 0 must be stopped here, since NW3_GETFILESERVERNAME would take it as the
    // default connection and name another server.
    if (primary == 0 || NW3_GETFILESERVERNAME(primary, name) != kOk) return kFailed;
    return copyOut(name, buffer, size);
}

std::uint8_t NW3_GETPRIMESERVER() {
    return static_cast<std::uint8_t>(NW3_GETPRIMARYCONNECTIONID());
}

std::uint16_t NW3_GETCONNECTIONNUMBER() {
    return *Connection::byDefault().ask(netware::ownConnectionNumber);
}

Status NW3_GETSERVERDATEANDTIME(std::uint32_t, ServerTime* time) {
    if (time == nullptr) return kFailed;
    if (const os2::Code code = netware::initialize(); code != os2::kNoError) return code;
    const auto connection = Connection::byDefault();
    // Only the code is of interest: a connection on which we have no number is reported before the
    // time is asked for.
    if (const auto number = connection.ask(netware::ownConnectionNumber); !number) return number.code;
    const auto now = connection.ask(netware::serverDateAndTime);
    if (now) *time = withoutWeekday(*now);
    return now.code;
}

Status NW3_ATTACH(std::uint32_t, const char* server, Value, Value) {
    if (textOf(server).size() > kMaxAttachNameLength) return kAttachFailed;
    // No connection ID is wanted, hence the null. Being attached already counts as success below.
    const os2::Code code = NW3_ATTACHTOFILESERVER(toUpper(textOf(server)).c_str(), nullptr);
    return code == netware::kAlreadyAttached ? kOk : okOr(kAttachFailed, code);
}

// Connection::to would turn an empty name into the default connection, and the call would detach a
// server that nobody named.
Status NW3_DETACH(std::uint32_t, const char* server) {
    // Unlike elsewhere, no name does not mean the default server.
    if (textOf(server).empty()) return kAttachFailed;
    return okOr(kAttachFailed, Connection::to(server).ask(netware::detach));
}

Status NW3_GETIPXSPXVERSION(std::uint32_t, std::uint8_t* ipxMajor, std::uint8_t* ipxMinor,
                            std::uint8_t* spxMajor, std::uint8_t* spxMinor) {
    const auto ipx = netware::ipxVersion();
    const auto spx = netware::spxVersion();
    // Both versions are checked before anything is stored, so a failure leaves all four outputs as
    // they were.
    if (!ipx || !spx) return kFailed;
    store(ipxMajor, ipx->major);
    store(ipxMinor, ipx->minor);
    store(spxMajor, spx->major);
    store(spxMinor, spx->minor);
    return kOk;
}

}  // namespace tamrel::netprov
