// The bytes of a field, for those who show them as they are stored.
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/bytes.h"
#include "tefdb/types.h"

namespace tamrel::tefdb {

/// The whole buffer.
inline ByteSpan bufferOf(const SCHMFLDINFO& field) {
    return {static_cast<std::uint8_t*>(field.lpValue), field.lpValue ? field.dwMaxBufSize : 0};
}

/// The part of the buffer that is in use.
inline ByteView currentBytesOf(const SCHMFLDINFO& field) {
    const ByteSpan buffer = bufferOf(field);
    return buffer.first(std::min<std::size_t>(field.dwCurrentLen, buffer.size()));
}

}  // namespace tamrel::tefdb
