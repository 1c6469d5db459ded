#include "winword/style_sheet.h"

#include <algorithm>
#include <unordered_set>

#include "document/document.h"

namespace tamrel::veldoc {
namespace {

constexpr std::uint16_t kLastOldVersion = 66;

// Before 6.0 the standard styles count down from 255, and the user's up from 1.
constexpr unsigned kNullStyle = 222;
constexpr unsigned kHeading1 = 254;
constexpr unsigned kNormalIndent = 255;

/// What Word gives a standard style without storing it. Sizes are in points.
struct BuiltInStyle {
    unsigned first, last;
    int size = 0;
    int indent = 0;
    int spaceBefore = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<unsigned> fontNumber;
};

constexpr BuiltInStyle kBuiltInStyles[] = {
    {.first = 0, .last = 0, .size = 10},
    {.first = 240, .last = 241, .size = 10},
    {.first = 246, .last = 248, .size = 10, .indent = 36, .italic = true},
    {.first = 249, .last = 249, .size = 10, .indent = 36, .underline = true},
    {.first = 250, .last = 250, .size = 10, .indent = 36, .bold = true},
    {.first = 251, .last = 251, .size = 12, .indent = 18, .underline = true},
    {.first = 252, .last = 252, .size = 12, .indent = 18, .bold = true},
    {.first = 253, .last = 253, .size = 12, .spaceBefore = 6, .bold = true, .fontNumber = 2},
    {.first = kHeading1, .last = kHeading1, .size = 12, .spaceBefore = 12, .bold = true, .underline = true},
    {.first = kNormalIndent, .last = kNormalIndent, .indent = 36},
};

unsigned oldNumberOf(unsigned word6Number) {
    if (word6Number == 0) return 0;
    if (word6Number <= 9) return kHeading1 + 1 - word6Number;
    return word6Number == 28 ? kNormalIndent : kNullStyle;
}

/// A table behind its size, which counts itself. An entry is a length byte, 0xFF for none, and the bytes.
std::vector<ByteView> readStringTable(ByteReader& sheet) {
    ByteReader table(sheet.bytes(std::max<std::size_t>(sheet.u16(), 2) - 2));
    std::vector<ByteView> entries;
    while (!table.atEnd()) {
        const std::uint8_t length = table.u8();
        entries.push_back(length == 0xFF ? ByteView() : table.bytes(length));
    }
    return entries;
}

}  // namespace

StyleSheet::StyleSheet(ByteView sheet, const FileInformation& block, const FontNames& fonts)
    : word6_(block.word6 || block.version > kLastOldVersion), fonts_(fonts) {
    if (word6_)
        parseWord6Sheet(sheet, block.version);
    else
        parseOldSheet(sheet);

    Formatting normal;
    normal.font.setFace("Times New Roman");
    apply(0, normal);
    resolved_.emplace(0, normal);
}

void StyleSheet::parseOldSheet(ByteView sheet) {
    constexpr std::size_t kChangesOffset = 7;  // behind the style's number and its line heights
    ByteReader reader(sheet);
    const unsigned standardCount = reader.u16();
    readStringTable(reader);  // the names
    const std::vector<ByteView> characters = readStringTable(reader);
    const std::vector<ByteView> paragraphs = readStringTable(reader);
    const std::size_t count = reader.u16();
    const ByteView nextAndBase = reader.rest();

    for (unsigned number = 0; number <= 0xFF; ++number) {
        const std::size_t index = number + standardCount - (number < kNullStyle ? 0 : 256);
        if (index >= count) continue;
        Style& style = styles_[number];
        if (const unsigned base = byteAt(nextAndBase, 2 * index + 1); base != 0 && base != kNullStyle)
            style.basedOn = base;
        if (index < paragraphs.size()) style.paragraphChanges = bytesFrom(paragraphs[index], kChangesOffset);
        if (index < characters.size()) style.characterProperties = characters[index];
    }
}

void StyleSheet::parseWord6Sheet(ByteView sheet, std::uint16_t version) {
    constexpr unsigned kNoBase = 0xFFF;
    ByteReader reader(sheet);
    reader.skip(version > kLastOldVersion ? reader.u16() : 4);

    for (unsigned number = 0; number < kNoBase && !reader.atEnd(); ++number) {
        const ByteView description = reader.bytes(reader.u16());
        if (description.empty()) continue;
        Style& style = styles_[number];
        if (const unsigned base = wordAt(description, 2) >> 4; base != 0 && base != kNoBase)
            style.basedOn = base;

        // Behind the name and its NUL, each group begins at an even offset.
        ByteReader groups(description);
        groups.seek(8).skip(groups.u8() + 1U);
        for (unsigned left = byteAt(description, 4) & 0x0F; left > 0; --left) {
            groups.skip(groups.position() % 2);
            const ByteView group = groups.bytes(groups.u16());
            if (left == 2) style.paragraphChanges = bytesFrom(group, 2);  // behind the style's number
            if (left == 1) style.characterProperties = group;
        }
    }
}

const Formatting& StyleSheet::formattingOf(unsigned number) {
    const auto [entry, isNew] = resolved_.try_emplace(number, resolved_.at(0));
    if (isNew) apply(number, entry->second);
    return entry->second;
}

void StyleSheet::apply(unsigned number, Formatting& formatting) const {
    std::vector<const Style*> chain;
    std::unordered_set<unsigned> seen;  // styles may be based on each other
    for (std::optional<unsigned> next = number; next && seen.insert(*next).second;) {
        applyBuiltIn(word6_ ? oldNumberOf(*next) : *next, formatting);
        const auto style = styles_.find(*next);
        if (style == styles_.end()) break;
        chain.push_back(&style->second);
        next = style->second.basedOn;
    }
    std::ranges::reverse(chain);
    for (const Style* style : chain) {
        applyChanges(style->paragraphChanges, word6_, formatting);
        applyCharacterProperties(style->characterProperties, word6_, formatting);
        formatting.font = fonts_.fontOf(formatting);
        formatting.character = {};
        formatting.tableChanges.clear();
    }
}

void StyleSheet::applyBuiltIn(unsigned number, Formatting& formatting) const {
    Font& font = formatting.font;
    for (const BuiltInStyle& style : kBuiltInStyles) {
        if (number < style.first || number > style.last) continue;
        if (style.size != 0) font.height = fontHeight(style.size);
        if (style.indent != 0) formatting.format.leftIndent = pointsToPixels(style.indent);
        if (style.spaceBefore != 0) formatting.format.spaceBefore = pointsToPixels(style.spaceBefore);
        if (style.bold) font.weight = font.weight == FW_BOLD ? FW_NORMAL : FW_BOLD;
        if (style.italic) font.italic = !font.italic;
        if (style.underline) font.underline = 1;
        if (style.fontNumber) fonts_.setFace(*style.fontNumber, font);
    }
}

}  // namespace tamrel::veldoc
