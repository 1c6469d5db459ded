#include "winword/font_names.h"

#include "base/character_sets.h"
#include "document/byte_source.h"

namespace tamrel::veldoc {

// A 6.0 entry, behind its length byte: pitch and family, a weight word, the character set, the place of an
// alternative name, the name. Older entries hold only pitch and family before the name.
constexpr std::size_t kWord6CharSetOffset = 3;

FontNames::FontNames(ByteView table, bool word6, bool macintosh) : macintosh_(macintosh) {
    constexpr std::size_t kMaxFonts = 256;  // a font number is a byte
    ByteReader reader(bytesFrom(table, 2));
    while (!reader.atEnd() && entries_.size() < kMaxFonts) {
        const ByteView entry = reader.bytes(reader.u8());
        const std::uint8_t charSet = word6 ? byteAt(entry, kWord6CharSetOffset) : ANSI_CHARSET;
        if (reader.ok())
            entries_.push_back({byteAt(entry, 0), charSet, std::string(textAt(entry, word6 ? 5 : 2))});
    }
}

void FontNames::setFace(unsigned number, Font& font) const {
    if (number >= entries_.size()) return;
    font.pitchAndFamily = entries_[number].pitchAndFamily;
    font.charSet = entries_[number].charSet;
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
    // Its symbol fonts keep their own set.
    if (macintosh_ && (font.charSet == kAnsiCharSet || font.charSet == kDefaultCharSet))
        font.charSet = kMacintoshCharSet;
    return font;
}

}  // namespace tamrel::veldoc
