/*
 * Walks the complex part of a fast-saved document and turns its piece table into the stretches of
 * the file that make up the text. The property lists ahead of the table are gathered first,
 * because a piece names its list by number. Pieces are then cut to the length of the text and to
 * the end of the file.
 */
#include "winword/complex_part.h"

#include <algorithm>

namespace tamrel::veldoc {
namespace {

constexpr std::uint8_t kPieceTableBlock = 2;
constexpr std::uint16_t kNoParagraphEnd = 0x0001;

}  // namespace

Result<std::vector<StoredPiece>> parseComplexPart(ByteView complexPart, const FileInformation& block,
                                                  std::uint32_t fileLength) {
    ByteReader reader(complexPart);
    std::vector<ByteView> lists;
    while (reader.u8() != kPieceTableBlock && reader.ok()) lists.push_back(reader.bytes(reader.u16()));
    const ByteView table = reader.bytes(block.word6 ? reader.u32() : reader.u16());
    if (table.size() < 4) return kReadFailure;

    // n + 1 positions in the text, then n descriptors.
    const std::size_t count = (table.size() - 4) / 12;
    // With n pieces the table has 4(n + 1) + 8n bytes, so 40 bytes give 3 pieces, and their
    // descriptors begin at byte 16.
    ByteReader descriptors(bytesFrom(table, 4 * (count + 1)));
    std::vector<StoredPiece> pieces;
    for (std::size_t i = 0; i < count && dwordAt(table, 4 * i) < block.textLength; ++i) {
        const std::uint32_t start = dwordAt(table, 4 * i);
        const std::uint32_t end = std::min(dwordAt(table, 4 * (i + 1)), block.textLength);
        if (end < start) return kReadFailure;

        const bool passesStyleOn = descriptors.u16() & kNoParagraphEnd;
        const std::uint32_t position = std::min(descriptors.u32(), fileLength);
        const std::size_t reference = descriptors.u16();
        // A piece of 300 bytes at 900 in a file of 1000 keeps 100, and the loop ends after it.
        const std::uint32_t length = std::min(end - start, fileLength - position);
        // References count from 1: 2 picks lists[1], while 0 or a number past the last list means
        // no changes.
        const ByteView changes =
            reference != 0 && reference <= lists.size() ? lists[reference - 1] : ByteView();
        pieces.push_back({{position, length}, changes, passesStyleOn});
        if (length < end - start) break;  // the text ends with the file
    }
    return pieces;
}

}  // namespace tamrel::veldoc
