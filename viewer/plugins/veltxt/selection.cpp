/*
 * Turns the spots that the user has pointed at into selected characters. A stream selection joins
 * the character ranges of its two spots, while a column selection joins their lines and compares
 * their x.
 */
#include "selection.h"

namespace tamrel::veltxt {
namespace {

IndexRange charactersAt(const LineLayout& line, int x) {
    if (line.isTableRow()) return line.cellAt(x).characters;
    const std::size_t gap = line.gapNear(x);
    return {gap, gap};
}

// The order does not matter, so dragging backwards works: cells 10..14 and 3..6 give 3..14.
TextRange spanOf(TextRange one, TextRange other) {
    return {std::min(one.begin, other.begin), std::max(one.end, other.end)};
}

}  // namespace

Spot Spot::at(const LineLayout& line, int x) {
    const IndexRange characters = charactersAt(line, x);
    return {{line.first + static_cast<TextPosition>(characters.begin),
             line.first + static_cast<TextPosition>(characters.end)},
            {line.first, line.last + 1},
            x};
}

Spot Spot::wholeLine(const LineLayout& line) {
    const TextRange all{line.first, line.last + 1};
    return {all, all};
}

Selection::operator bool() const {
    return column_ ? anchor_.x != active_.x : range().begin < range().end;
}

TextRange Selection::range() const {
    return column_ ? spanOf(anchor_.line, active_.line) : spanOf(anchor_.range, active_.range);
}

bool Selection::touches(TextPosition first, TextPosition last) const {
    // `last` is inclusive and the range's end is not: 10..20 touches a line whose last position is
    // 10, but none that starts at 20.
    return *this && first < range().end && last >= range().begin;
}

IndexRange Selection::partOf(TextPosition first, std::size_t length) const {
    const auto indexOf = [&](TextPosition position) {
        // Clamped at both ends: 90..130 on a line of 20 characters from 100 gives 0..20.
        return position > first ? std::min<std::size_t>(position - first, length) : 0;
    };
    return {indexOf(range().begin), indexOf(range().end)};
}

IndexRange Selection::partOf(const LineLayout& line) const {
    if (!touches(line.first, line.last)) return {};
    if (!column_) return partOf(line.first, line.text.size());
    // Both x are looked up in each line separately, as the same x can fall on different
    // characters.
    return {charactersAt(line, std::min(anchor_.x, active_.x)).begin,
            charactersAt(line, std::max(anchor_.x, active_.x)).end};
}

}  // namespace tamrel::veltxt
