#include "winword/font_names.h"

#include "document/byte_source.h"

namespace tamrel::veldoc {

FontNames::FontNames(ByteView table, bool word6) {
    constexpr std::size_t kMaxFonts = 256;  // a font number is a byte
    ByteReader reader(bytesFrom(table, 2));
    while (!reader.atEnd() && entries_.size() < kMaxFonts) {
        const ByteView entry = reader.bytes(reader.u8());
        if (reader.ok()) entries_.push_back({byteAt(entry, 0), std::string(textAt(entry, word6 ? 5 : 2))});
    }
}

void FontNames::setFace(unsigned number, Font& font) const {
    if (number >= entries_.size()) return;
    font.pitchAndFamily = entries_[number].pitchAndFamily;
    font.setFace(entries_[number].face);
}

Font FontNames::fontOf(const Formatting& formatting) const {
    const CharacterProperties& character = formatting.character;
    Font font = formatting.font;
    if (character.bold) font.weight = FW_BOLD;
    if (character.italic) font.italic = 1;
    if (character.strikeOut) font.strikeOut = 1;
    if (character.underline) font.underline = 1;
    if (character.fontNumber) setFace(*character.fontNumber, font);
    if (character.halfPoints != 0) font.height = static_cast<std::int16_t>(character.halfPoints * 2 / -3);
    return font;
}

}  // namespace tamrel::veldoc
