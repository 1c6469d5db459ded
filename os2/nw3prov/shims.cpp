/*
 * Offers the client's calls in a flat form: each forwards to the client and spreads the structured
 * reply over the caller's output pointers. Functions that take a connection number treat 0 as the
 * default connection, and many others work on the default one directly. Outputs written through
 * `store` or `storeBytes` may be null, while name buffers must have the full fixed size. No state
 * is kept here, so a caller who scans objects or reads segments must pass its position each time.
 */
#include "nw3prov/shims.h"

#include <algorithm>
#include <cstring>

#include "connection.h"

namespace tamrel::netprov {
namespace {

using namespace nw3prov;

// Flags and security are constants reported for any scanned object, not values taken from the
// server.
constexpr std::uint8_t kStaticObject = 0;
constexpr std::uint8_t kReadWhenLoggedInWriteBySupervisor = 0x31;

// Copies the whole value, so a buffer that is not null must have room for all of its bytes,
// whatever the caller needs of them.
template <typename T>
void storeBytes(std::uint8_t* output, const T& value) {
    if (output != nullptr) std::memcpy(output, &value, sizeof value);
}

// The name buffer must hold kNw3NameBufferSize characters; type and ID may be left out.
void storeObject(const netware::Object& object, char* name, std::uint16_t* type, std::uint32_t* id) {
    copyOut(object.name, name, kNw3NameBufferSize);
    store(type, object.type);
    store(id, object.id);
}

}  // namespace

Status NW3_GETCONNECTIONID(const char* server, std::uint16_t* connection) {
    // Asks the client directly, so an empty name is not replaced by the default connection as in
    // Connection::to.
    const auto found = netware::findConnection(textOf(server));
    // Written on failure as well, so only the returned code tells whether the number means
    // anything.
    store(connection, *found);
    return found.code;
}

std::uint16_t NW3_GETPREFERREDCONNECTIONID() {
    return *netware::defaultConnection();
}

std::uint16_t NW3_GETPRIMARYCONNECTIONID() {
    return *netware::primaryConnection();
}

void NW3_SETPREFERREDCONNECTIONID(std::uint16_t connection) {
    netware::setDefaultConnection(connection);
}

Status NW3_ATTACHTOFILESERVER(const char* server, std::uint16_t* connection) {
    const auto attached = netware::attach(textOf(server));
    store(connection, *attached);
    return attached.code;
}

Status NW3_DETACHFROMFILESERVER(std::uint16_t connection) {
    // Here 0 detaches the default connection, while NW3_DETACH refuses an empty name.
    return Connection::withId(connection).ask(netware::detach);
}

Status NW3_GETCONNECTIONINFORMATION(std::uint32_t number, char* name, std::uint16_t* type, std::uint32_t* id,
                                    std::uint8_t* loginTime) {
    const auto login = Connection::byDefault().ask(netware::loginAt, number);
    // Returning first leaves all outputs untouched on failure.
    if (!login) return login.code;
    storeObject(login->user, name, type, id);
    // All of the client's time is copied, the weekday included.
    storeBytes(loginTime, login->time);
    return kOk;
}

Status NW3_GETINTERNETADDRESS(std::uint32_t number, std::uint8_t* address) {
    // Callers size their buffer by InternetAddress but the client's type is copied into it, so a
    // difference in size would write too much or too little.
    static_assert(sizeof(netware::InternetAddress) == sizeof(InternetAddress));
    const auto found = Connection::byDefault().ask(netware::internetAddressOf, number);
    // The network stays in the client's byte order here, whereas NW3_GETINTNETADDRESS turns it
    // into a number.
    if (found) storeBytes(address, *found);
    return found.code;
}

Status NW3_GETOBJECTCONNECTIONNUMBERS(const char* name, std::uint16_t type, std::uint16_t* count,
                                      std::uint32_t* numbers, std::uint16_t capacity) {
    const auto connection = Connection::byDefault();
    // Asked for its code alone, so that a connection that does not work is reported before the
    // name is looked up.
    if (const auto info = connection.ask(netware::serverInfo); !info) return info.code;
    const auto found = connection.ask(netware::connectionNumbersOf, textOf(name), type);
    // The count given back is what was copied, not what was found: three connections with a
    // capacity of 2 give 2, and a null array gives 0. As the capacity has 16 bits, the cast below
    // loses nothing.
    const std::size_t copied = numbers != nullptr ? std::min<std::size_t>(found->size(), capacity) : 0;
    std::copy_n(found->begin(), copied, numbers);
    store(count, static_cast<std::uint16_t>(copied));
    return found.code;
}

// `id` is both input and output. Starting from kScanStart, each call replaces it with the ID
// found, and passing that in again gives the next object until an error ends the scan. With a null
// `id` each call starts over.
Status NW3_SCANBINDERYOBJECT(std::uint16_t connection, const char* pattern, std::uint16_t type,
                             std::uint32_t* id, char* name, std::uint16_t* foundType,
                             std::uint8_t* hasProperties, std::uint8_t* flags, std::uint8_t* security) {
    const auto object = Connection::withId(connection)
                            .ask(netware::scanObject, textOf(pattern), type, id ? *id : netware::kScanStart);
    if (!object) return object.code;
    storeObject(*object, name, foundType, id);
    // Derived from the type: users are said to have properties, other objects are not.
    store(hasProperties, object->type == netware::kUserObject);
    store(flags, kStaticObject);
    store(security, kReadWhenLoggedInWriteBySupervisor);
    return kOk;
}

Status NW3_ISBINDERYOBJECTINSET(std::uint16_t connection, const char* name, std::uint16_t type,
                                const char* property, const char* member, std::uint16_t memberType) {
    // The client's code goes back unchanged, so "not in the set" and other failures can differ,
    // unlike in NW3_ISMEMBEROFGROUP.
    return Connection::withId(connection)
        .ask(netware::isObjectInSet, textOf(name), type, textOf(property), textOf(member), memberType);
}

Status NW3_READPROPERTYVALUE(std::uint16_t connection, const char* name, std::uint16_t type,
                             const char* property, std::uint8_t segment, std::uint8_t* data,
                             std::uint8_t* moreFollow, std::uint8_t* flags) {
    // One segment per call: the caller raises the number itself for as long as `moreFollow` says
    // so.
    const auto value = Connection::withId(connection)
                           .ask(netware::readProperty, textOf(name), type, textOf(property), segment);
    if (!value) return value.code;
    storeBytes(data, value->data);
    store(moreFollow, value->moreFollow);
    store(flags, value->flags);
    return kOk;
}

Status NW3_GETBINDERYOBJECTNAME(std::uint16_t connection, std::uint32_t id, char* name, std::uint16_t* type) {
    const auto object = Connection::withId(connection).ask(netware::objectById, id);
    // The ID is not stored because the caller passed it in.
    if (object) storeObject(*object, name, type, nullptr);
    return object.code;
}

Status NW3_GETFILESERVERNAME(std::uint16_t connection, char* name) {
    const auto found = Connection::withId(connection).ask(netware::serverName);
    // The size is fixed, so callers need a buffer of kNw3NameBufferSize, as NW3_GETPRIMARYSERVER
    // provides.
    return found ? copyOut(*found, name, kNw3NameBufferSize) : found.code;
}

Status NW3_GETFILESERVERINFORMATION(char* name, std::uint8_t* majorVersion, std::uint8_t* minorVersion,
                                    std::uint16_t* maxConnections, std::uint16_t* connectionsInUse,
                                    std::uint16_t* volumeCount, std::uint8_t* revision,
                                    std::uint8_t* faultToleranceLevel, std::uint8_t* transactionLevel,
                                    std::uint16_t* peakConnections) {
    const auto info = Connection::byDefault().ask(netware::serverInfo);
    // No output is touched unless the whole reply is there.
    if (!info) return info.code;
    copyOut(info->name, name, kNw3NameBufferSize);
    store(majorVersion, info->majorVersion);
    store(minorVersion, info->minorVersion);
    store(maxConnections, info->maxConnections);
    store(connectionsInUse, info->connectionsInUse);
    store(volumeCount, info->volumeCount);
    store(revision, info->revision);
    store(faultToleranceLevel, info->faultToleranceLevel);
    store(transactionLevel, info->transactionLevel);
    store(peakConnections, info->peakConnections);
    return kOk;
}

Status NW3_GETFILESERVERDESCRIPTIONSTRINGS(char* maker, char* revision, char* revisionDate, char* notice) {
    const auto texts = Connection::byDefault().ask(netware::serverDescription);
    if (!texts) return texts.code;
    auto text = texts->begin();
    // The texts are matched to the buffers by position alone, so the order in this list must be
    // that of the reply.
    for (char* buffer : {maker, revision, revisionDate, notice})
        copyOut(*text++, buffer, kNw3DescriptionBufferSize);
    return kOk;
}

Status NW3_GETVOLUMENUMBER(const char* name, std::uint16_t* number) {
    const auto found = Connection::byDefault().ask(netware::volumeNumber, textOf(name));
    // An unknown volume leaves the caller's number as it was.
    if (found) store(number, *found);
    return found.code;
}

Status NW3_GETVOLUMEINFOWITHNUMBER(std::uint8_t number, char* name, std::uint16_t* totalBlocks,
                                   std::uint16_t* sectorsPerBlock, std::uint16_t* availableBlocks,
                                   std::uint16_t* totalEntries, std::uint16_t* availableEntries,
                                   std::uint16_t* removable) {
    const auto volume = Connection::byDefault().ask(netware::volumeInfo, number);
    if (!volume) return volume.code;
    // Volume names have a buffer size of their own, not that of object names.
    copyOut(volume->name, name, kNw3VolumeNameBufferSize);
    store(totalBlocks, volume->totalBlocks);
    store(sectorsPerBlock, volume->sectorsPerBlock);
    store(availableBlocks, volume->availableBlocks);
    store(totalEntries, volume->totalEntries);
    store(availableEntries, volume->availableEntries);
    store(removable, volume->removable);
    return kOk;
}

Status NW3_BROADCASTTOCONSOLE(const char* text) {
    return Connection::byDefault().ask(netware::broadcastToConsole, textOf(text));
}

Status NW3_IPXAVAILABLE() {
    return kOk;
}

std::uint16_t NW3_SWAPWORD(std::uint16_t value) {
    // The shift works on a wider int, and the cast drops what lies above 16 bits: 0x1234 gives
    // 0x123412, then 0x3412.
    return static_cast<std::uint16_t>(value << 8 | value >> 8);
}

// Swaps the bytes in each half and then the halves: 0x12345678 becomes 0x78563412, and a second
// call restores it. The low half is widened before the shift, because a 16-bit value would become
// a signed int that can overflow.
std::uint32_t NW3_SWAPLONG(std::uint32_t value) {
    return std::uint32_t{NW3_SWAPWORD(static_cast<std::uint16_t>(value))} << 16 |
           NW3_SWAPWORD(static_cast<std::uint16_t>(value >> 16));
}

// Empty because the functions here call the client directly and store no pointers to it.
void NW3_CLEARFUNCTIONPOINTERS() {}

Status NW3_GETNETWORKSERIALNUMBER(Value, Value) {
    return kNotSupported;
}

// Like its neighbours, ignores its arguments and changes nothing.
Status NW3_ADDBINDERYOBJECTTOSET(Value, Value, Value, Value, Value, Value) {
    return kNotSupported;
}

Status NW3_VERIFYOBJECTPASSWORD(Value, Value, Value) {
    return kNotSupported;
}

}  // namespace tamrel::netprov
