// The bytes of a field, for those who show them as they are stored.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/text.h"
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

/// Passwords are stored merely complemented or scrambled, and the connection methods keep a login, with its
/// password, in their own data. Whoever shows a record shows none of it, only whether there is any.
inline bool isSecretField(std::string_view internalName) {
    return toLowerAscii(internalName).find("password") != std::string::npos ||
           internalName == "SiteCfg_ExtraData";
}

/// What a secret field is shown as.
inline std::string shownSecret(const SCHMFLDINFO& field) {
    const ByteView bytes = currentBytesOf(field);
    return std::ranges::all_of(bytes, [](std::uint8_t byte) { return byte == 0; }) ? "" : "********";
}

}  // namespace tamrel::tefdb
