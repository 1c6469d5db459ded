#pragma once

// The numbered interface that every OS/2 network provider offers.
//
// A caller registers with a provider, asks it for the entry point of a function number and calls that. The
// first argument of most functions is a value of the caller's, which a provider only copies into the records
// that it hands out. A text that does not fit its buffer is cut and still terminated.

#include <array>
#include <cstdint>

namespace tamrel::netprov {

/// One of the values below or, where a function says so, the network client's own error code.
using Status = std::uint16_t;

inline constexpr Status kOk = 0;
inline constexpr Status kFailed = 257;
inline constexpr Status kAttachFailed = 261;
inline constexpr Status kConnectionChanged = 262;
inline constexpr Status kNotSupported = 263;
inline constexpr Status kNotMember = 267;
inline constexpr Status kNoMemory = 269;
inline constexpr Status kBadRecordSize = 271;

enum Function : std::uint16_t {
    kGetCurrentUserName = 6,
    kGetServerDateAndTime = 7,
    kIsMemberOfGroup = 8,
    kGroupsImInEnum = 9,
    kVolEnum = 10,
    kGetMachineName = 11,
    kGetNicAddress = 12,
    kGetConnectionInfo = 13,
    kVerifyConnection = 14,
    kMessageSend = 15,
    kGroupsEnum = 16,
    kUsersEnum = 17,
    kServersEnum = 18,
    kGetPrimaryServer = 19,
    kMessageSendToConsole = 20,
    kVolGetInfo = 21,
    kGetEveryoneGroup = 22,
    kGetPrimeServer = 26,
    kGetBroadcastMode = 27,
    kGetConnectionNumber = 28,
    kSetBroadcastMode = 29,
    kGetDirPathHandle = 30,
    kGetIntNetAddress = 31,
    kGetConnInfo2 = 32,
    kGetServerName = 33,
    kSetTtsImplicitOff = 34,
    kCheckTtsAvail = 35,
    kGetExtAttributes = 36,
    kStartTransaction = 37,
    kEndTransaction = 38,
    kGetMachineName2 = 39,
    kGetUncFromLetter = 40,
    kGetIpxSpxVersion = 41,
    kSetPrimaryDomain = 45,
    kGetPrimaryDomain = 46,
    kDomainsEnum = 47,
    kDomainSetFullNames = 48,
    kAttach = 51,
    kDetach = 52,
    kMapRootToPath = 53,
    kValidatePassword = 54,
    kLoginToNetwork = 62,
    kLogoutFromNetwork = 63,
    kMessageSendAll = 64,
    kAddMemberToGroup = 65,
    kGetConnectionState = 66,
    kRestoreConnectionState = 67,
};

/// What GETFUNCTION answers; the caller casts it to the function's own type.
using EntryPoint = void (*)();

/// The caller's data value, and arguments that are not used.
using Value = std::uintptr_t;

// Records for callbacks. Their texts are valid during the call only, and `size` is a tag.

struct NameRecord {
    std::uint32_t size = 24;
    const char* server = nullptr;
    const char* name = nullptr;
    Value extra =
        0;  ///< a user's object ID; for a group, the address of the member's name or of an empty text
    Value data = 0;
    std::uint32_t network = 0;
};

struct ServerRecord {
    std::uint32_t size = 16;
    const char* name = nullptr;
    Value data = 0;
    std::uint32_t network = 0;
};

inline constexpr std::uint32_t kVolumeRecordSize = 48;

struct VolumeRecord {
    std::uint32_t size = kVolumeRecordSize;
    Value data = 0;
    const char* server = nullptr;
    const char* name = nullptr;
    std::uint32_t totalBlocks = 0;
    std::uint32_t sectorsPerBlock = 0;
    std::uint32_t availableBlocks = 0;
    std::uint32_t totalEntries = 0;
    std::uint32_t availableEntries = 0;
    std::uint32_t removable = 0;
    std::uint32_t bytesPerSector = 512;
    std::uint32_t network = 0;
};

/// Nonzero to go on, 0 to stop. With a null callback an enumeration runs without reporting.
template <typename Record>
using Callback = std::uint32_t (*)(Record* record);

template <typename Record>
bool report(Callback<Record> callback, Record record) {
    return callback == nullptr || callback(&record) != 0;
}

/// Records that callers keep or store, byte for byte.
#pragma pack(push, 1)

using NodeAddress = std::array<std::uint8_t, 6>;
using ServerTime = std::array<std::uint8_t, 6>;  ///< year - 1900, month, day, hour, minute, second

struct ConnectionRecord {
    std::uint32_t size = 105;
    std::uint32_t number = 0;
    char objectName[65] = {};
    std::array<std::uint8_t, 4> network{};  ///< as the client gives it
    NodeAddress node{};
    std::array<std::uint8_t, 16> unused{};
    ServerTime loginTime{};
};
static_assert(sizeof(ConnectionRecord) == 105);

struct AddressRecord {
    std::uint32_t network = 0;
    NodeAddress node{};
    std::array<std::uint8_t, 16> zeros{};
};
static_assert(sizeof(AddressRecord) == 26);

struct InternetAddress {
    std::uint32_t network = 0;
    NodeAddress node{};
    std::array<std::uint8_t, 2> socket{};
};
static_assert(sizeof(InternetAddress) == 12);

struct ConnectionRecord2 {
    std::uint16_t number = 0;
    char objectName[47] = {};
    std::uint16_t objectType = 0;
    std::uint32_t objectId = 0;
    std::array<std::uint8_t, 7> loginTime{};  ///< a ServerTime and the day of the week
};
static_assert(sizeof(ConnectionRecord2) == 62);

#pragma pack(pop)

}  // namespace tamrel::netprov
