#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tamrel::distkit {

struct MatchRule {
    bool ignoreWhiteSpace = false;
    bool ignoreCase = false;  ///< Of A to Z only.
};

struct LineMatch {
    std::size_t begin = 0;
    std::size_t end = 0;
    /// Nothing stands before it, or behind it, but white space that the rule ignores.
    bool startsLine = false;
    bool endsLine = false;
};

/// Where a line, without its end, first holds the text. An empty text is nowhere.
std::optional<LineMatch> findInLine(std::string_view line, std::string_view text, MatchRule rule);

}  // namespace tamrel::distkit
