/*
 * Cuts each read down to what the source holds before allocating, so a count from a damaged
 * document cannot claim more memory.
 */
#include "document/byte_source.h"

#include <algorithm>

namespace tamrel::veldoc {

Result<Bytes> ByteSource::readExactly(std::uint64_t position, std::uint64_t count) {
    // An empty range succeeds at any position, even past the end.
    if (count != 0 && !holds(position, count)) return kReadFailure;
    TAMREL_ASSIGN(Bytes bytes, readUpTo(position, count));
    if (bytes.size() != count) return kReadFailure;
    return bytes;
}

Result<Bytes> ByteSource::readUpTo(std::uint64_t position, std::uint64_t count) {
    // Also keeps the subtraction below from wrapping around.
    if (position >= length() || count == 0) return Bytes();
    Bytes bytes(std::min(count, length() - position));
    TAMREL_ASSIGN(const std::size_t got, read(static_cast<std::uint32_t>(position), bytes));
    bytes.resize(got);
    return bytes;
}

}  // namespace tamrel::veldoc
