#pragma once

// Compression and the checksum of stored data.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/export.h"

namespace tamrel {

/// The compression types that a record names beside its data.
inline constexpr std::uint16_t kCompressionNone = 0;
inline constexpr std::uint16_t kCompressionDeflate = 1;  ///< a zlib stream

/// Nothing for an unknown type. Data that does not compress comes out a little longer than it was.
TAMREL_API std::optional<std::vector<std::uint8_t>> TaUtil_CodecCompress(std::uint16_t type,
                                                                         std::span<const std::uint8_t> data);

/// Nothing for an unknown type, for damaged data, and for data that would expand beyond `maxSize`.
TAMREL_API std::optional<std::vector<std::uint8_t>> TaUtil_CodecExpand(std::uint16_t type,
                                                                       std::span<const std::uint8_t> data,
                                                                       std::size_t maxSize);

/// Polynomial 0x8005, reflected, starting from 0: "123456789" gives 0xBB3D.
TAMREL_API std::uint16_t TaUtil_MemoryGetCRC16(std::span<const std::uint8_t> data);

}  // namespace tamrel
