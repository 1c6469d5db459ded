#pragma once

#include <cstdint>

#include "base/bytes.h"
#include "base/status.h"

namespace tamrel::veldoc {

/// The ways in which a document fails to load. A table that does not fit its file is a read failure.
constexpr Error kOpenFailure = Error::kAccessDenied;
constexpr Error kSeekFailure = Error::kInvalidArgument;
constexpr Error kReadFailure = Error::kReadFault;

/// The bytes of a document: a file, or a stream of a compound file.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual std::uint32_t length() const = 0;
    /// Answers the number of bytes read, which is short only at the end.
    virtual Result<std::size_t> read(std::uint32_t position, ByteSpan into) = 0;

    bool holds(std::uint64_t position, std::uint64_t count) const { return position + count <= length(); }

    /// Allocates nothing for a range that the source does not hold.
    Result<Bytes> readExactly(std::uint64_t position, std::uint64_t count);
    /// As much of the range as the source holds.
    Result<Bytes> readUpTo(std::uint64_t position, std::uint64_t count);
};

/// Fields of a record whose missing bytes count as zero.
inline std::uint8_t byteAt(ByteView record, std::size_t offset) {
    return ByteReader(record).seek(offset).u8();
}
inline std::uint16_t wordAt(ByteView record, std::size_t offset) {
    return ByteReader(record).seek(offset).u16();
}
inline std::int16_t signedWordAt(ByteView record, std::size_t offset) {
    return ByteReader(record).seek(offset).i16();
}
inline std::uint32_t dwordAt(ByteView record, std::size_t offset) {
    return ByteReader(record).seek(offset).u32();
}
/// The rest of a record; empty if it is shorter.
inline ByteView bytesFrom(ByteView record, std::size_t offset) {
    return ByteReader(record).seek(offset).rest();
}
/// The text at an offset, up to a NUL or the record's end.
inline std::string_view textAt(ByteView record, std::size_t offset) {
    const ByteView rest = bytesFrom(record, offset);
    return ByteReader(rest).text(rest.size());
}

}  // namespace tamrel::veldoc
