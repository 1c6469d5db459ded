#include "actions/line_match.h"

#include <string>

#include "base/text.h"

namespace tamrel::distkit {
namespace {

bool counts(char character, MatchRule rule) {
    return !rule.ignoreWhiteSpace || static_cast<unsigned char>(character) > ' ';
}

/// The text as the rule sees it.
std::string essenceOf(std::string_view text, MatchRule rule) {
    std::string essence = rule.ignoreCase ? toUpperAscii(text) : std::string(text);
    std::erase_if(essence, [&](char character) { return !counts(character, rule); });
    return essence;
}

/// Where a character of the line's essence stands in the line.
std::size_t positionOf(std::size_t index, std::string_view line, MatchRule rule) {
    std::size_t position = 0;
    while (!counts(line[position], rule) || index-- > 0) ++position;
    return position;
}

}  // namespace

std::optional<LineMatch> findInLine(std::string_view line, std::string_view text, MatchRule rule) {
    const std::string wanted = essenceOf(text, rule);
    const std::string whole = essenceOf(line, rule);
    const std::size_t begin = whole.find(wanted);
    if (wanted.empty() || begin == whole.npos) return std::nullopt;
    const std::size_t end = begin + wanted.size();
    return LineMatch{positionOf(begin, line, rule), positionOf(end - 1, line, rule) + 1, begin == 0,
                     end == whole.size()};
}

}  // namespace tamrel::distkit
