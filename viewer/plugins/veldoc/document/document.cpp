/*
 * Stores equal fonts and formats once, so that a font's address can stand for the font when
 * formats are hashed.
 */
#include "document/document.h"

#include <initializer_list>

#include "base/text.h"

namespace tamrel::veldoc {

const TextFormat* FormatTable::enter(TextFormat format, const Font& font) {
    Font key = font;
    // "Arial" and "ARIAL" share an entry, which keeps the spelling that came first.
    key.setFace(toUpperAscii(font.face()));
    // The shared font must be in place before the insertion, since its address is part of the
    // hash.
    format.font = &fonts_.try_emplace(std::string(asText(bytesOf(key))), font).first->second;
    return &*formats_.insert(format).first;
}

std::size_t FormatTable::FormatHash::operator()(const TextFormat& format) const {
    std::size_t hash = 0;
    for (const LPARAM field : std::initializer_list<LPARAM>{
             format.flags, static_cast<LPARAM>(format.justification), format.spaceBefore, format.spaceAfter,
             format.leftIndent, format.secondIndent, format.firstLineIndent, toParam(format.font),
             toParam(format.object), toParam(format.row), format.tableFlags})
        hash = hash * 1000003 + static_cast<std::size_t>(field);
    return hash;
}

}  // namespace tamrel::veldoc
