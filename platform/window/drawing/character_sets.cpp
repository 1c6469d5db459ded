/*
 * Builds the tables that turn a byte of text into the UTF-16 character to show for it, and picks
 * the table that suits a font. Each table starts as 256 spaces and is then filled from a code page
 * or from one of the two character lists below, so a code that no step fills shows as a space. The
 * tables are made on the first call of characterSetOf and handed out by reference from then on.
 */
#include "drawing/character_sets.h"

#include <QChar>
#include <algorithm>
#include <string_view>

#include "base/character_sets.h"
#include "base/text.h"

namespace tamrel::window {
namespace {

constexpr int kFirstPrintable = 0x20;

// Codes 0x20 to 0x7E and 0xA0 to 0xFE of the face "Symbol".
constexpr std::u16string_view kSymbolLow =
    u" !∀#∃%&∋()∗+,−./0123456789:;<=>?≅ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ[∴]⊥_‾αβχδεφγηιϕκλμνοπθρστυϖωξψζ{|}∼";
constexpr std::u16string_view kSymbolHigh =
    u"€ϒ′≤⁄∞ƒ♣♦♥♠↔←↑→↓°±″≥×∝∂•÷≠≡≈…⏐⎯↵ℵℑℜ℘⊗⊕∅∩∪⊃⊇⊄⊂⊆∈∉∠∇®©™∏√⋅¬∧∨⇔⇐⇑⇒⇓◊⟨®©™∑⎛⎜⎝⎡⎢⎣⎧⎨⎩⎪ ⟩∫⌠⎮⌡⎞⎟⎠⎤⎥⎦⎫⎬⎭";
// symbols() copies these to 0x20 and 0xA0, where 95 entries end exactly at 0x7E and 0xFE. A
// character lost or added in an edit would shift those after it, so the lengths are checked at
// compile time.
static_assert(kSymbolLow.size() == 95 && kSymbolHigh.size() == 95);

// The pictures of "Wingdings" that documents use as bullets and marks. The others show as a bullet.
constexpr std::pair<std::uint8_t, char16_t> kDingbats[] = {
    {0x20, u' '}, {0x21, u'✏'}, {0x22, u'✂'}, {0x28, u'☎'}, {0x2A, u'✉'}, {0x3F, u'✍'}, {0x45, u'☜'},
    {0x46, u'☞'}, {0x4A, u'☺'}, {0x4C, u'☹'}, {0x51, u'✈'}, {0x52, u'☼'}, {0x54, u'❄'}, {0x6C, u'●'},
    {0x6D, u'❍'}, {0x6E, u'■'}, {0x6F, u'□'}, {0x71, u'❑'}, {0x72, u'❒'}, {0x73, u'⧫'}, {0x74, u'⧫'},
    {0x75, u'◆'}, {0x76, u'❖'}, {0x77, u'◆'}, {0xA1, u'○'}, {0xA7, u'▪'}, {0xA8, u'◻'}, {0xAB, u'★'},
    {0xD8, u'➢'}, {0xDF, u'←'}, {0xE0, u'→'}, {0xE1, u'↑'}, {0xE2, u'↓'}, {0xE8, u'➔'}, {0xF0, u'⇨'},
    {0xFB, u'✗'}, {0xFC, u'✓'}, {0xFD, u'☒'}, {0xFE, u'☑'}};

CharacterSet blanks() {
    CharacterSet set;
    set.fill(u' ');
    return set;
}

CharacterSet codePage(const CharSetTable& characters) {
    CharacterSet set = blanks();
    for (int code = kFirstPrintable; code < 256; ++code) {
        const char32_t character = code < 0x80 ? static_cast<char32_t>(code) : characters[code];
        // Control characters, 0x7F among them, keep the space that blanks() gave them.
        if (QChar::category(character) != QChar::Other_Control) set[code] = static_cast<char16_t>(character);
    }
    // A soft hyphen has no glyph of its own in most faces.
    std::ranges::replace(set, u'\u00AD', u'-');
    return set;
}

CharacterSet symbols() {
    CharacterSet set = blanks();
    std::ranges::copy(kSymbolLow, set.begin() + 0x20);
    std::ranges::copy(kSymbolHigh, set.begin() + 0xA0);
    return set;
}

CharacterSet dingbats() {
    CharacterSet set = blanks();
    // The bullets go in before the pictures, since a later fill would wipe them out.
    std::fill(set.begin() + kFirstPrintable, set.end(), u'•');
    for (const auto& [code, character] : kDingbats) set[code] = character;
    return set;
}

bool isDingbatFont(const Font& font) {
    return equalIgnoringCase(font.face(), "Wingdings");
}

}  // namespace

bool isSymbolFont(const Font& font) {
    return font.charSet == SYMBOL_CHARSET || equalIgnoringCase(font.face(), "Symbol") || isDingbatFont(font);
}

const CharacterSet& characterSetOf(const Font& font) {
    // Each code page of the fonts' character sets, made once.
    static const std::array<CharacterSet, 256> kCodePages = [] {
        std::array<CharacterSet, 256> sets;
        for (std::size_t charSet = 0; charSet < sets.size(); ++charSet)
            sets[charSet] = codePage(charactersOfCharSet(static_cast<std::uint8_t>(charSet)));
        return sets;
    }();
    static const CharacterSet kSymbols = symbols();
    static const CharacterSet kPictures = dingbats();
    // Symbol fonts are sorted out before the code pages. SYMBOL_CHARSET with a face other than
    // Wingdings gets the Symbol table.
    if (isSymbolFont(font)) return isDingbatFont(font) ? kPictures : kSymbols;
    return kCodePages[font.charSet];
}

}  // namespace tamrel::window
