#pragma once

#include <optional>
#include <string>

#include "viewer/table_records.h"

namespace tamrel::velss {

/// "A" to "Z", then "AA" and so on.
std::string columnLetters(int column);

/// Where the parts of the grid lie at this moment. From the top: the status bar, the headings, the rows.
class Layout {
public:
    explicit Layout(const SSTABLE& table);

    Rect client;
    int charWidth = 0;
    int rowHeight = 0;
    int topBarHeight = 0;
    /// Right of the row numbers and below the headings.
    Rect cells;

    int narrowestColumn() const { return charWidth + 2; }
    /// The rows that fit, at least 1. One that shows seven eighths of itself counts.
    int rowsPerPage() const;
    /// The last column that shows whole, or the left one if none does.
    int lastWholeColumn() const;
    /// The left column of the page that ends with this one.
    int firstColumnOfPageTo(int column) const;

    /// These hold for rows and columns out of sight too, cut off a little beyond the window.
    int leftOf(int column) const;
    int topOf(int row) const;
    Rect rectOf(const CellRange& range) const;
    Rect rectOf(CellAddress cell) const { return rectOf(CellRange{cell, cell}); }

    /// The nearest cell; for a point above or left of the cells, the one just out of sight.
    CellAddress cellAt(Point point) const;
    /// The column whose right edge can be dragged from this point.
    std::optional<int> edgeAt(Point point) const;

private:
    const SSTABLE& table_;
    const SSDISP& display_;
};

}  // namespace tamrel::velss
