#include "layout/ami_pro_markup.h"

#include <algorithm>
#include <bitset>

namespace tamrel::veldoc {
namespace {

/// So that markup that is never closed does not swallow the document.
constexpr TextPosition kMaxSkipped = 1024;

/// Tags nest. One with line ends in it holds text, such as a footnote, where doubled brackets are ordinary.
TextPosition skipTag(TextReader& text, TextPosition position) {
    constexpr std::size_t kMaxDepth = 49;
    std::bitset<kMaxDepth + 1> holdsText;
    std::size_t depth = 1;
    int previous = 0;
    for (const TextPosition first = position; depth > 0 && position - first < kMaxSkipped; ++position) {
        const int character = text.at(position);
        if (character == TextReader::kEndOfText) break;
        if (character == '\r' || character == '\n') {
            holdsText[depth] = true;
        } else if (character == '<' && holdsText[depth] && text.at(position + 1) == '<') {
            ++position;
        } else if (character == '<' && depth < kMaxDepth) {
            holdsText[++depth] = false;
        } else if (character == '>' && !(holdsText[depth] && previous == '>')) {
            --depth;
        }
        previous = character;
    }
    return position;
}

TextPosition skipStyleName(TextReader& text, TextPosition position) {
    for (const TextPosition first = position; position - first < kMaxSkipped; ++position) {
        const int character = text.at(position);
        if (character == TextReader::kEndOfText) break;
        if (character == '@') return position + 1;
    }
    return position;
}

Markup readTag(TextReader& text, TextPosition start) {
    const int first = text.at(start + 1);
    const int second = text.at(start + 2);
    if (first == '<') return {start + 2, '<'};
    if (first == '[' && second == '>') return {start + 3, '['};

    if ((first == '/' || first == '\\' || first == '*') && second != TextReader::kEndOfText) {
        Markup escape{std::min(start + 4, text.textLength())};
        const auto character = static_cast<char>(second + (first == '/' ? 64 : first == '\\' ? 128 : -32));
        if (character != 0 && !(first == '*' && second == '7')) escape.character = character;
        return escape;
    }
    return {skipTag(text, start + 1), std::nullopt, first == ':' && second == 'p'};
}

}  // namespace

Markup readAmiProMarkup(TextReader& text, TextPosition start) {
    const int mark = text.at(start);
    if (mark == '<') return readTag(text, start);

    const int next = text.at(start + 1);
    if (mark == '@') return next == '@' ? Markup{start + 2, '@'} : Markup{skipStyleName(text, start + 1)};
    // What follows '>' is no markup, but a blank or a line end stays what it is.
    return next > ' ' ? Markup{start + 2, static_cast<char>(next)} : Markup{start + 1};
}

}  // namespace tamrel::veldoc
