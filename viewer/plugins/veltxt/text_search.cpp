/*
 * Finds a text by feeding characters to one matcher, line by line, from the starting position
 * towards the chosen end of the document. The matcher keeps its partial matches from line to line,
 * so an occurrence may span several. The first complete match ends the search, so each search
 * needs a fresh matcher.
 */
#include "text_search.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/text.h"

namespace tamrel::veltxt {
namespace {

// Is fed the document's characters one by one, in either direction, and follows every partial match at once.
class Matcher {
public:
    Matcher(const SearchText& wanted, Direction direction) : pattern_(wanted.text) {
        for (std::size_t code = 0; code < folded_.size(); ++code)
            folded_[code] = wanted.matchCase ? static_cast<char>(code) : toUpper(static_cast<char>(code));
        for (char& character : pattern_) character = fold(character);
        if (direction == Direction::kBackward) std::ranges::reverse(pattern_);
    }

    std::optional<TextRange> feed(char character, TextPosition position) {
        character = fold(character);
        // A new start is added before the filter, which it passes because its first character has
        // just been compared. Starts may overlap: for "aab" in "aaab", the second start succeeds
        // after the first has failed.
        if (character == pattern_.front()) partials_.push_back({position, 0});
        if (partials_.empty()) return {};
        std::erase_if(partials_,
                      [&](const Partial& partial) { return pattern_[partial.matched] != character; });
        for (Partial& partial : partials_) ++partial.matched;
        latest_ = position;
        return completeMatch();
    }

    // Moves each partial match over the blanks it expects next; one that expects none stays as it
    // is. With "end of", a line closing in "end" takes it from 3 to 4. If only blanks remain, npos
    // is cut to the pattern's size and the match is complete.
    std::optional<TextRange> feedLineEnd() {
        for (Partial& partial : partials_)
            partial.matched = std::min(pattern_.find_first_not_of(" \t", partial.matched), pattern_.size());
        return completeMatch();
    }

private:
    struct Partial {
        TextPosition start;
        std::size_t matched;
    };

    char fold(char character) const { return folded_[static_cast<unsigned char>(character)]; }

    std::optional<TextRange> completeMatch() const {
        const auto whole = std::ranges::find(partials_, pattern_.size(), &Partial::matched);
        if (whole == partials_.end()) return {};
        // Searching backward, start is the higher position: "cat" at 10 to 12 has start 12 and
        // latest_ 10, which gives 10 to 13, the end being exclusive.
        return TextRange{std::min(whole->start, latest_), std::max(whole->start, latest_) + 1};
    }

    std::string pattern_;
    std::array<char, 256> folded_{};
    std::vector<Partial> partials_;
    TextPosition latest_ = 0;
};

std::optional<TextRange> findForward(LineSource& lines, Matcher matcher, TextPosition from) {
    for (const TextLine* line = lines.at(from); line;
         line = lines.after(*line, LineRequest::kSearchForward)) {
        const std::string text = textOf(*line);
        for (TextPosition index = std::max(from, line->first) - line->first; index < text.size(); ++index)
            if (const auto match = matcher.feed(text[index], line->first + index)) return match;
        if (const auto match = matcher.feedLineEnd()) return match;
        from = line->last + 1;
    }
    return {};
}

std::optional<TextRange> findBackward(LineSource& lines, Matcher matcher, TextPosition from) {
    for (const TextLine* line = lines.at(from); line;
         line = lines.before(*line, LineRequest::kSearchBackward)) {
        const std::string text = textOf(*line);
        // The character at from is left out: with from 10 and a line beginning at 4, the count is
        // at most 6, and feeding runs from position 9 down to 4.
        const std::size_t count =
            std::min<std::size_t>(std::max(from, line->first) - line->first, text.size());
        for (auto index = static_cast<TextPosition>(count); index-- > 0;)
            if (const auto match = matcher.feed(text[index], line->first + index)) return match;
        if (const auto match = matcher.feedLineEnd()) return match;
        from = line->first;
    }
    return {};
}

}  // namespace

std::optional<TextRange> findText(LineSource& lines, const SearchText& wanted, TextPosition from,
                                  Direction direction) {
    // The matcher reads the pattern's first character, so it must not get an empty one.
    if (wanted.text.empty()) return {};
    return (direction == Direction::kForward ? findForward : findBackward)(lines, {wanted, direction}, from);
}

}  // namespace tamrel::veltxt
