/*
 * Searches the file for the marker block by block, in upper or lower case, and makes all that
 * follows it a single piece of text.
 */
#include "readers/ami_pro.h"

#include "base/text.h"

namespace tamrel::veldoc {
namespace {

Result<std::uint32_t> findTextStart(ByteSource& source) {
    constexpr std::string_view kMarker = "[edoc]\r\n";
    constexpr std::size_t kBlockSize = 4096;
    // Blocks overlap, so that a marker across a boundary is found.
    constexpr std::size_t kStep = kBlockSize - (kMarker.size() - 1);

    // The marker has 8 characters, so the step is 4089: a marker that begins at 4089 lacks its
    // last byte in the first block and opens the second.
    for (std::uint64_t position = 0; position < source.length(); position += kStep) {
        TAMREL_ASSIGN(const Bytes block, source.readUpTo(position, kBlockSize));
        if (const std::size_t found = findIgnoringCase(asText(block), kMarker);
            found != std::string_view::npos)
            return static_cast<std::uint32_t>(position + found + kMarker.size());
    }
    return 0U;
}

}  // namespace

Status readAmiPro(ByteSource& source, Document& document) {
    TAMREL_ASSIGN(const std::uint32_t start, findTextStart(source));
    document.pieces.append(start, source.length() - start);
    return {};
}

}  // namespace tamrel::veldoc
