#include "tautil/codec.h"

#include <zlib.h>

#include "base/bytes.h"

namespace tamrel {

std::optional<Bytes> TaUtil_CodecCompress(std::uint16_t type, ByteView data) {
    if (type == kCompressionNone) return toBytes(data);
    if (type != kCompressionDeflate) return std::nullopt;
    uLongf size = compressBound(data.size());
    Bytes compressed(size);
    if (compress(compressed.data(), &size, data.data(), data.size()) != Z_OK) return std::nullopt;
    compressed.resize(size);
    return compressed;
}

std::optional<Bytes> TaUtil_CodecExpand(std::uint16_t type, ByteView data, std::size_t maxSize) {
    if (type == kCompressionNone && data.size() <= maxSize) return toBytes(data);
    if (type != kCompressionDeflate) return std::nullopt;
    uLongf size = maxSize + 1;  // zlib treats a buffer of no bytes in a way of its own
    Bytes expanded(size);
    if (uncompress(expanded.data(), &size, data.data(), data.size()) != Z_OK || size > maxSize)
        return std::nullopt;
    return toBytes(ByteView(expanded).first(size));
}

std::uint16_t TaUtil_MemoryGetCRC16(ByteView data) {
    constexpr std::uint16_t kReflectedPolynomial = 0xA001;
    std::uint16_t crc = 0;
    for (const std::uint8_t byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ kReflectedPolynomial : crc >> 1;
    }
    return crc;
}

}  // namespace tamrel
