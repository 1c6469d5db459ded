// A field's value, read without trusting its descriptor's lengths to agree with its type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/bytes.h"
#include "tefdb/field_bytes.h"

namespace tamrel::tefdb {

inline bool isText(const SCHMFLDINFO& field) {
    return field.byDataType == kFieldVarChar || field.byDataType == kFieldLongVarChar;
}
inline bool isBinary(const SCHMFLDINFO& field) {
    return field.byDataType == kFieldVarBinary || field.byDataType == kFieldLongVarBinary;
}
inline bool isEnumeration(const SCHMFLDINFO& field) {
    return field.byDataType == kFieldEnumeration || field.byDataType == kFieldColorEnumeration;
}
inline bool isHidden(const SCHMFLDINFO& field) {
    return field.byFlags & kFieldHidden;
}
inline bool isSigned(const SCHMFLDINFO& field) {
    return field.byFlags & kFieldSigned;
}

inline std::string_view textValueOf(const SCHMFLDINFO& field) {
    return fieldText(asText(bufferOf(field)));
}

/// Bytes that the buffer lacks count as zeros.
template <class Value>
Value valueOf(const SCHMFLDINFO& field) {
    const ByteSpan buffer = bufferOf(field);
    Value value{};
    std::copy_n(buffer.begin(), std::min(buffer.size(), sizeof value), writableBytesOf(value).begin());
    return value;
}

/// The true value of an Integer or SmallInt, whose buffer may be narrower than its type.
inline std::int64_t numberOf(const SCHMFLDINFO& field) {
    const std::size_t bits =
        8 * std::min<std::size_t>(bufferOf(field).size(), field.byDataType == kFieldSmallInt ? 2 : 4);
    const std::int64_t range = std::int64_t{1} << bits;
    const std::int64_t number = valueOf<std::uint32_t>(field) % range;
    return isSigned(field) && bits > 0 && number >= range / 2 ? number - range : number;
}

/// Copies a value to another field's buffer; false, with nothing changed, if it does not fit.
inline bool copyValue(const SCHMFLDINFO& from, SCHMFLDINFO& to) {
    const ByteView value = currentBytesOf(from);
    if (value.size() > bufferOf(to).size()) return false;
    if (!value.empty()) std::memmove(to.lpValue, value.data(), value.size());
    to.dwCurrentLen = static_cast<std::uint32_t>(value.size());
    return true;
}

}  // namespace tamrel::tefdb
