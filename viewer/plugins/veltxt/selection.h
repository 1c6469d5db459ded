#pragma once

// What is selected. A character is known by its line's first position plus its index in the line's text, so
// a selection needs none of its lines to be at hand.

#include <algorithm>

#include "line_layout.h"

namespace tamrel::veltxt {

/// Characters from `begin` up to `end`.
struct TextRange {
    TextPosition begin = 0;
    TextPosition end = 0;

    friend bool operator==(const TextRange&, const TextRange&) = default;
};

/// A place that the user has pointed at.
struct Spot {
    /// The gap between two characters, or in a table the whole cell.
    static Spot at(const LineLayout& line, int x);
    /// With its line end.
    static Spot wholeLine(const LineLayout& line);

    TextRange range;
    TextRange line;
    int x = 0;
};

class Selection {
public:
    Selection() = default;
    explicit Selection(TextRange range)
        : anchor_{{range.begin, range.begin}}, active_{{range.end, range.end}} {}
    /// A column selection is the rectangle between the two spots.
    Selection(const Spot& anchor, const Spot& active, bool column)
        : anchor_(anchor), active_(active), column_(column) {}

    static Selection everything() { return Selection({0, kLastCharacter}); }

    explicit operator bool() const;
    bool isColumn() const { return column_; }
    const Spot& anchor() const { return anchor_; }
    /// Of a column selection, the whole of its lines.
    TextRange range() const;

    bool touches(TextPosition first, TextPosition last) const;
    /// Of a selection that is no column: its part of a line's text.
    IndexRange partOf(TextPosition first, std::size_t length) const;
    IndexRange partOf(const LineLayout& line) const;

private:
    Spot anchor_;
    Spot active_;
    bool column_ = false;
};

}  // namespace tamrel::veltxt
