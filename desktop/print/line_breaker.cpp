/*
 * Reads characters from a source and cuts them into printable lines, at line ends, at form feeds
 * in a file and, if asked, at the wrap width. A word that does not fit is carried over and begins
 * the next line.
 */
#include "line_breaker.h"

#include <utility>

namespace tamrel::print {
namespace {

// Far beyond the edge of any paper; the rest of a longer line would not show.
constexpr std::size_t kMaxLineLength = 4096;

}  // namespace

LineBreaker::Line LineBreaker::next() {
    Line line{std::exchange(carried_, {})};
    std::string& text = line.text;
    int width = font_.textWidth(text);
    std::size_t wordStart = 0;

    while (const std::optional<char> taken = source_.take()) {
        line.endsPage = *taken == '\f' && source_.isFile();
        if (*taken == '\n' || line.endsPage) break;
        const char character = *taken == '\r' || *taken == '\0' ? ' ' : *taken;
        const bool isBlank = character == ' ' || character == '\t';
        const bool mayWrap = wrapWidth_ && !isBlank;
        // Past the limit, characters are read but dropped, unless they may still cause a wrap.
        if (text.size() >= kMaxLineLength && !mayWrap) continue;

        text += character;
        width += font_.tabbedTextWidth({&character, 1}, width);
        if (isBlank) wordStart = text.size();
        // With room for four equal characters, "ab cd" overflows at 'd': the cut at 3 leaves "ab "
        // and carries "cd". Requiring two characters keeps at least one on the line.
        if (mayWrap && width > *wrapWidth_ && text.size() > 1) {
            const std::size_t cut = wordStart > 0 ? wordStart : text.size() - 1;
            carried_ = text.substr(cut);
            text.resize(cut);
            break;
        }
    }
    // Also drops the blank that a '\r' became. For an all-blank line npos + 1 is 0, which empties
    // it.
    text.erase(text.find_last_not_of(" \t") + 1);
    return line;
}

}  // namespace tamrel::print
