/*
 * Interprets the property data of styles, runs and rows. applyChanges cuts a list into operations
 * by their sizes and applyChange carries each out on a Formatting, while character properties from
 * before 6.0 come as a fixed record that applyFixedRecord reads by offset. Table operations are
 * only collected there, since they need a row to work on. TableColumns replays them later:
 * startRow names the row, then apply defines its cells or reshapes them. Later operations build on
 * the result of earlier ones, so the order of a list must be kept.
 */
#include "winword/properties.h"

#include <algorithm>
#include <array>

#include "document/byte_source.h"
#include "document/document.h"

namespace tamrel::veldoc {
namespace {

/// The operations that change what is shown. Those on tables have other codes before 6.0.
enum Code : std::uint8_t {
    kJustification = 5,
    kNumbering = 12,
    kLeftIndent = 17,
    kFirstLineIndent = 19,
    kSpaceBefore = 21,
    kSpaceAfter = 22,
    kInTable = 24,
    kRowEnd = 25,
    kPicturePosition = 68,
    kOle2Object = 75,
    kBold = 85,
    kItalic = 86,
    kStrikeOut = 87,
    kFontNumber = 93,
    kUnderline = 94,
    kSize = 99,
    kSpecial = 117,
    kOleObject = 118,
    kOldRowJustification = 146,
    kOldDefineTable = 154,
    kOldInsertCells = 158,
    kOldDeleteCells = 159,
    kOldColumnWidth = 160,
    kRowJustification = 182,
    kDefineWord1Table = 188,
    kDefineTable = 190,
    kInsertCells = 194,
    kDeleteCells = 195,
    kColumnWidth = 196,
};

constexpr std::uint8_t kUnknown = 0;
constexpr std::uint8_t kCounted = 0xFF;  ///< A length follows the code.

/// Bytes of each operation, its code included.
constexpr std::array<std::uint8_t, 256> kOperationSizes = [] {
    std::array<std::uint8_t, 256> sizes{};
    // Codes that no line below names take 3 bytes, such as kLeftIndent with its code and one word.
    // The sizes matter even for operations that show nothing, because they lead to the next code.
    sizes.fill(3);
    const auto set = [&](std::uint8_t size, std::initializer_list<int> codes) {
        for (const int code : codes) sizes[code] = size;
    };
    set(2, {2,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 24, 25,  29,  37,  44,  50,  51,  66, 67,
            71, 75, 85, 86, 87, 88, 89, 90, 91, 92, 94, 98, 99, 101, 104, 117, 118, 119, 185, 186});
    set(4, {73});
    set(5, {70, 158, 160, 192, 194, 196});
    set(6, {163, 193});
    set(13, {187});
    set(kCounted, {3, 15, 68, 74, 154, 188, 190, 191});
    set(kUnknown, {0, 1, 23, 95, 100, 102, 103, 105, 106, 120});
    constexpr std::pair<int, int> kUnknownRanges[] = {
        {52, 65}, {76, 79}, {81, 84}, {108, 116}, {125, 145}, {149, 152}, {155, 157}, {164, 181}, {199, 255}};
    for (const auto& [first, last] : kUnknownRanges)
        for (int code = first; code <= last; ++code) sizes[code] = kUnknown;
    return sizes;
}();

constexpr bool definesTable(std::uint8_t code) {
    return code == kOldDefineTable || code == kDefineWord1Table || code == kDefineTable;
}

// Needs at least one byte, which the loop in applyChanges ensures. A known operation comes out at
// 2 bytes or more, so applyChange can read its first operand byte and the loop moves on.
std::size_t operationSize(ByteView changes, bool word6) {
    const std::uint8_t code = changes[0];
    if (definesTable(code)) return 2 + wordAt(changes, 1);  // a wide table needs both bytes of its length
    // The length byte does not count itself or the code: 4 means 6 bytes in all. Numbering takes 2
    // bytes before 6.0 and has a length only from then on.
    if (kOperationSizes[code] == kCounted || (code == kNumbering && word6)) return 2 + byteAt(changes, 1);
    return kOperationSizes[code];
}

// Values other than 1 and 2 fall back to the left, 3 for example.
Justification justificationOf(unsigned value) {
    return value == 1 ? Justification::kCentre : value == 2 ? Justification::kRight : Justification::kLeft;
}

constexpr bool isUnderlineKind(unsigned kind) {
    return kind >= 1 && kind <= 4;
}

int pixelsAt(ByteView change, std::size_t offset) {
    return twipsToPixels(signedWordAt(change, offset));
}

void applyChange(ByteView change, bool word6, Formatting& formatting) {
    TextFormat& format = formatting.format;
    CharacterProperties& character = formatting.character;
    const std::uint8_t operand = change[1];
    const bool on = operand & 1;
    switch (change[0]) {
    case kJustification: format.justification = justificationOf(operand); break;
    case kLeftIndent: format.leftIndent = pixelsAt(change, 1); break;
    case kFirstLineIndent: format.firstLineIndent = pixelsAt(change, 1); break;
    // Indents may be negative, but space between paragraphs is held at 0 or more.
    case kSpaceBefore: format.spaceBefore = std::max(pixelsAt(change, 1), 0); break;
    case kSpaceAfter: format.spaceAfter = std::max(pixelsAt(change, 1), 0); break;
    case kInTable:
        if (!(format.tableFlags & kFormatEndsRow)) format.tableFlags |= kFormatInTable;
        break;
    case kRowEnd: format.tableFlags |= kFormatEndsRow; break;
    case kPicturePosition:
        // The length byte comes first in the operand, so the position starts at 2. In 6.0 the
        // result is at least 1, because readSpecialCharacter takes 0 to mean that there is no
        // position.
        character.picturePosition = std::max<std::uint32_t>(dwordAt(change, 2), word6 ? 1 : 0);
        character.special = true;
        break;
    case kOle2Object:
    case kOleObject: character.oleObject = true; break;
    case kBold: character.bold = on; break;
    case kItalic: character.italic = on; break;
    case kStrikeOut: character.strikeOut = on; break;
    case kFontNumber: character.fontNumber = operand; break;
    case kUnderline: character.underline = isUnderlineKind(operand); break;
    case kSize: character.halfPoints = operand; break;
    case kSpecial: character.special = on; break;
    default:
        // Codes from 146 up wait for their row. What is stored is a view into the list, so the
        // list's bytes must outlive the formatting.
        if (change[0] >= kOldRowJustification) formatting.tableChanges.push_back(change);
    }
}

// Bold, italic, strike-out and underline are only ever added to what the style gave, and a font or
// size of 0 keeps the earlier one. The marks special and oleObject and the picture position belong
// to this run alone and are overwritten. Bytes are fetched with byteAt because the record may be
// shorter than the offsets used.
void applyFixedRecord(ByteView record, CharacterProperties& character) {
    constexpr std::size_t kPicturePositionOffset = 14;
    const std::uint8_t flags = byteAt(record, 0);
    character.bold |= (flags & 0x01) != 0;
    character.italic |= (flags & 0x02) != 0;
    character.strikeOut |= (flags & 0x04) != 0;
    character.special = byteAt(record, 1) & 0x02;
    // Font 0 looks like no font at all, but for a flag that says the record has one.
    if (byteAt(record, 4) != 0 || (byteAt(record, 2) & 0x02)) character.fontNumber = byteAt(record, 4);
    if (byteAt(record, 6) != 0) character.halfPoints = byteAt(record, 6);
    // The kind sits in bits 4 to 6: 0x30 gives 3 and underlines, 0x50 gives 5 and does not.
    character.underline |= isUnderlineKind((byteAt(record, 9) >> 4) & 7);
    character.oleObject = byteAt(record, 13) & 0x04;
    character.picturePosition = 0;
    // The position is put together byte by byte, lowest first, so a record that breaks off inside
    // it still supplies the bytes it has.
    for (std::size_t i = 0; i < 4; ++i)
        character.picturePosition |= std::uint32_t{byteAt(record, kPicturePositionOffset + i)} << (8 * i);
}

constexpr std::size_t kMaxEdges = 256;

// A definition holds the number of cells N, N + 1 edges, and then for each cell a descriptor whose first word
// marks merged cells: 0x01 the first of several, 0x02 one that joins the cell before it.
constexpr std::size_t kCellDescriptorSize = 10;
constexpr std::uint16_t kMergedIntoPrevious = 0x02;

/// The first definition of a row replaces the cells that it had from the row before it; a later one of the
/// same row adds cells only.
void defineCells(ByteView change, TableRow& row, bool first) {
    constexpr std::size_t kEdgesOffset = 4;
    std::vector<int>& edges = row.edges;
    // The number of cells is a byte, so there are at most 256 edges, the bound that reshapeCells
    // counts on.
    const std::size_t count = byteAt(change, 3) + 1U;
    // A first definition needs one cell or more. A later one must have more edges than the row
    // already has: after 3 edges, one with 2 cells is ignored and the row stays as it was.
    const std::size_t least = first ? 1 : std::max<std::size_t>(edges.size(), 1);
    if (count <= least || change.size() < kEdgesOffset + 2 * count) return;
    // A row that begins left of the margin is moved right as a whole: edges at -6, 94 and 194
    // become 0, 100 and 200. One that begins at 0 or further right is not moved.
    const int shift = std::max(-pixelsAt(change, kEdgesOffset), 0);
    edges.resize(count);
    for (std::size_t i = 0; i < count; ++i) edges[i] = pixelsAt(change, kEdgesOffset + 2 * i) + shift;

    const std::size_t descriptors = kEdgesOffset + 2 * count;
    // The old marks go even if no new ones follow, since they described other cells. Two cells
    // have edges in bytes 4 to 9 and descriptors from 10, so the change needs 30 bytes; with
    // fewer, no cell counts as merged.
    row.merged.clear();
    if (change.size() < descriptors + (count - 1) * kCellDescriptorSize) return;
    for (std::size_t cell = 0; cell + 1 < count; ++cell)
        row.merged.push_back(wordAt(change, descriptors + cell * kCellDescriptorSize) & kMergedIntoPrevious);
}

/// Inserts, deletes or resizes cells; those behind them keep their widths.
void reshapeCells(ByteView change, std::vector<int>& edges) {
    std::vector<int> widths;
    // Working on widths lets the cells behind a change move along with it. Edges 0, 100, 300, 600
    // give widths 100, 200, 300; deleting from 1 up to 2 leaves 100 and 300, and so edges 0, 100,
    // 400.
    for (std::size_t i = 1; i < edges.size(); ++i) widths.push_back(edges[i] - edges[i - 1]);
    // An index past the last cell means the end, so an insertion there appends, and a deletion or
    // a new width there touches nothing.
    const auto cell = [&](std::size_t index) { return widths.begin() + std::min(index, widths.size()); };
    const auto first = cell(change[1]);
    // For deletion and width the third byte is the index behind the last cell, and one before the
    // first gives an empty range. For insertion the same byte is a count, and this limit is not
    // used.
    const auto limit = std::max(first, cell(change[2]));

    if (change[0] == kInsertCells || change[0] == kOldInsertCells)
        widths.insert(first, std::min<std::size_t>(change[2], kMaxEdges - edges.size()), pixelsAt(change, 3));
    else if (change[0] == kDeleteCells || change[0] == kOldDeleteCells)
        widths.erase(first, limit);
    else
        std::fill(first, limit, pixelsAt(change, 3));

    // The left edge stays and anchors the rest. apply has made sure that there is one.
    edges.resize(1);
    for (const int width : widths) edges.push_back(edges.back() + width);
}

}  // namespace

void applyChanges(ByteView changes, bool word6, Formatting& formatting) {
    while (!changes.empty()) {
        const std::size_t size = operationSize(changes, word6);
        // Size 0 would repeat the same code forever, and an operand that runs past the list cannot
        // be read in full. Without a size there is no way to find the next code, so the rest of
        // the list is given up.
        if (size == kUnknown || size > changes.size()) return;
        applyChange(changes.first(size), word6, formatting);
        changes = changes.subspan(size);
    }
}

void applyCharacterProperties(ByteView properties, bool word6, Formatting& formatting) {
    if (word6)
        applyChanges(properties, word6, formatting);
    else
        applyFixedRecord(properties, formatting.character);
}

// Needs a startRow before it, because row is used without a test. The operations of one row must
// come in their stored order, as a reshaping works on the cells defined so far.
void TableColumns::apply(ByteView change) {
    switch (change[0]) {
    case kOldRowJustification:
    case kRowJustification: row->justification = justificationOf(wordAt(change, 1)); break;
    case kOldDefineTable:
    case kDefineWord1Table:
    // The count goes up even if defineCells turns the definition down, so only the first one of a
    // row can replace cells.
    case kDefineTable: defineCells(change, *row, ++definitions == 1); break;
    case kOldInsertCells:
    case kInsertCells:
    case kOldDeleteCells:
    case kDeleteCells:
    case kOldColumnWidth:
    case kColumnWidth:
        // Only after the row's one definition.
        if (definitions == 1 && !row->edges.empty()) reshapeCells(change, row->edges);
    }
}

// The copy is made before row moves on, because it comes from the row before. From then on row
// points at next, which must stay where it is in memory until another row starts.
void TableColumns::startRow(TableRow& next) {
    if (row) next = *row;
    row = &next;
    definitions = 0;
    rowEnded = false;
}

}  // namespace tamrel::veldoc
