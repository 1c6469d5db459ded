#pragma once

// A stand-in for the LAN Manager client and its NetBIOS interface. It answers from the site's network file.
//
// A server is named "\\NAME"; null or empty means the workstation itself. A call that fills a buffer always
// tells how much there is, and answers kMoreData or kBufferTooSmall when that does not fit.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "base/export.h"
#include "os2/reply.h"

namespace tamrel::os2::lanman {

inline constexpr Code kBadNetworkPath = 53;
inline constexpr Code kInvalidLevel = 124;
inline constexpr Code kMoreData = 234;
inline constexpr Code kNetworkNotStarted = 2102;
inline constexpr Code kBufferTooSmall = 2123;
inline constexpr Code kGroupNotFound = 2220;
inline constexpr Code kControllerNotFound = 2453;

/// Lists are offered at level 0 only, where an entry is a name in a field of these sizes.
inline constexpr std::uint16_t kNameLevel = 0;
inline constexpr std::size_t kAccountEntrySize = 21;
inline constexpr std::size_t kServerEntrySize = 16;

inline constexpr std::uint32_t kAllServerTypes = 0xFFFFFFFF;
inline constexpr std::uint32_t kDomainEnumeration = 0x80000000;

/// The head of the buffer that NetWkstaGetInfo fills. The texts follow it in the same buffer.
inline constexpr std::uint16_t kWorkstationLevel = 10;
struct WorkstationInfo {
    const char* computerName;
    const char* userName;
    const char* lanGroup;
    const char* logonDomain;
    const char* otherDomains;  ///< separated by blanks
};

TAMREL_API Code NetWkstaGetInfo(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                                std::uint16_t* totalSize);

TAMREL_API Code NetUserEnum(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                            std::uint16_t* read, std::uint16_t* total);

/// "\\NAME" of a domain's controller. An empty domain is the workstation's own.
TAMREL_API Code NetGetDCName(const char* server, const char* domain, char* buffer, std::uint16_t size);

/// Not every client has these three, so callers bind them by name.
using NetGroupEnum = Code (*)(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                              std::uint16_t* read, std::uint16_t* total);
using NetGroupGetUsers = Code (*)(const char* server, const char* group, std::uint16_t level, void* buffer,
                                  std::uint16_t size, std::uint16_t* read, std::uint16_t* total);
using NetServerEnum2 = Code (*)(const char* server, std::uint16_t level, void* buffer, std::uint16_t size,
                                std::uint16_t* read, std::uint16_t* total, std::uint32_t serverTypes,
                                const char* domain);

/// Null when the client has no call of that name.
TAMREL_API void* findProcedure(std::string_view name);

inline constexpr std::uint8_t kNetBiosAdapterStatus = 0x33;
inline constexpr std::size_t kAdapterStatusSize = 420;  ///< begins with the adapter's address

struct NetBiosControlBlock {
    std::uint8_t command = 0;
    std::span<std::uint8_t> buffer;
    std::array<char, 16> callName{};  ///< "*" for the local adapter
};

TAMREL_API Reply<std::uint16_t> NetBiosOpen(std::string_view device);
TAMREL_API Code NetBiosSubmit(std::uint16_t handle, const NetBiosControlBlock& request);
TAMREL_API Code NetBiosClose(std::uint16_t handle);

}  // namespace tamrel::os2::lanman
