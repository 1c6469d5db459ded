/*
 * Reads the header fields that describe a document's text and tables, and refuses the document if
 * they do not fit the length of its file. The type picks one set of offsets, and from there the
 * same code reads the position and length of each table. A fast-saved document gets only the
 * length of its text; any other gets a start as well, with the length worked out from two
 * positions.
 */
#include "winword/file_information.h"

namespace tamrel::veldoc {
namespace {

constexpr std::uint32_t kMinBlockSize = 314;
constexpr std::uint16_t kComplexFlag = 0x0004;
constexpr std::size_t kEnvironmentOffset = 18;
constexpr std::uint8_t kMacintoshEnvironment = 1;

/// Where the block keeps each table's position. The length follows it: a word, or in 6.0 a dword.
struct TableOffsets {
    std::size_t styleSheet, characterBins, paragraphBins, fontNames, complexPart;
};
constexpr TableOffsets kWord1Offsets{94, 160, 166, 178, 274};
constexpr TableOffsets kWord2Offsets{94, 160, 166, 178, 286};
constexpr TableOffsets kWord6Offsets{96, 184, 192, 208, 352};

}  // namespace

std::optional<FileInformation> FileInformation::parse(ByteView header, DocumentType type,
                                                      std::uint32_t fileLength) {
    // Must come before the subtraction that yields room, which is unsigned and would wrap for a
    // shorter file.
    if (fileLength < kMinBlockSize) return std::nullopt;

    FileInformation block;
    block.word6 = type == DOCTYPE_WINWORD6;
    block.version = wordAt(header, 2);
    block.complex = wordAt(header, 10) & kComplexFlag;
    block.macintosh = byteAt(header, kEnvironmentOffset) == kMacintoshEnvironment;
    block.formatPagesEnd = dwordAt(header, 88);

    const TableOffsets& offsets = block.word6                ? kWord6Offsets
                                  : type == DOCTYPE_WINWORD1 ? kWord1Offsets
                                                             : kWord2Offsets;
    // For the 6.0 style sheet this reads the position at 96 and a dword length at 100; before 6.0,
    // the position at 94 and a word at 98.
    const auto rangeAt = [&](std::size_t offset) {
        return FileRange{dwordAt(header, offset),
                         block.word6 ? dwordAt(header, offset + 4) : wordAt(header, offset + 4)};
    };
    block.styleSheet = rangeAt(offsets.styleSheet);
    block.characterBins = rangeAt(offsets.characterBins);
    block.paragraphBins = rangeAt(offsets.paragraphBins);
    block.fontNames = rangeAt(offsets.fontNames);
    block.complexPart = rangeAt(offsets.complexPart);

    if (block.complex) {
        const std::uint32_t room = fileLength - kMinBlockSize;
        block.textLength = dwordAt(header, 52);
        if (block.textLength >= room || block.complexPart.position >= fileLength ||
            block.complexPart.length >= room)
            return std::nullopt;
    } else {
        block.textStart = dwordAt(header, 24);
        const std::uint32_t textEnd = dwordAt(header, 28);
        // A start of 768 and an end of 3000 give 2232 bytes. The order test keeps the subtraction
        // below from wrapping, and an end equal to the file length is refused too.
        if (block.textStart < kMinBlockSize || textEnd < block.textStart || textEnd >= fileLength)
            return std::nullopt;
        block.textLength = textEnd - block.textStart;
    }
    return block;
}

}  // namespace tamrel::veldoc
