/*
 * Works out where rows, columns and headings lie in the window, and which cell or column edge is
 * at a point. The constructor derives the measures from the fonts, view flags and client area; the
 * methods add the column widths and the top left cell. Those widths must already be in pixels, as
 * Grid::settle leaves them.
 */
#include "layout.h"

#include <numeric>

namespace tamrel::velss {
namespace {

constexpr int kLetters = 26;
constexpr int kLeastNumberCharacters = 4;

// Never less than 1, which keeps the divisions by rowHeight valid.
int withAir(int size) {
    return std::max(size * 4 / 3, 1);
}

}  // namespace

// There is no zero digit, hence the - 1: 25 gives Z, 26 gives AA and 702 gives AAA. The column
// must not be negative.
std::string columnLetters(int column) {
    const char last = static_cast<char>('A' + column % kLetters);
    return (column < kLetters ? "" : columnLetters(column / kLetters - 1)) + last;
}

Layout::Layout(const SSTABLE& table)
    : client(GetClientRect(table.viewer)), table_(table), display_(table.display) {
    const int headingHeight = withAir(display_.headingFont.metrics().height);
    charWidth = withAir(display_.cellFont.textWidth("X"));
    rowHeight = withAir(display_.cellFont.metrics().height);
    int numberCharacters = 1;
    if (!table.hasViewFlag(kViewNoRowNumbers)) {
        charWidth = std::max(charWidth, display_.headingFont.textWidth("X"));
        rowHeight = std::max(rowHeight, headingHeight);
        // One character more than the digits: 500 rows take 4, 12345 rows take 6.
        numberCharacters = std::max<int>(kLeastNumberCharacters, std::to_string(table.rowCount).size() + 1);
    }
    topBarHeight = table.hasViewFlag(kViewNoTopBar) ? 0 : headingHeight;
    cells = {numberCharacters * charWidth,
             topBarHeight + (table.hasViewFlag(kViewNoHeadings) ? 0 : headingHeight), client.right,
             client.bottom};
}

int Layout::rowsPerPage() const {
    // A row cut off by up to an eighth still counts: at a height of 16, 318 pixels hold 20 rows.
    return std::max(1, (cells.height() + rowHeight / 8) / rowHeight);
}

// Answers the first column even if that one does not fit.
int Layout::lastWholeColumn() const {
    int column = display_.topLeft.column;
    while (column + 1 < table_.columnCount && leftOf(column + 2) <= cells.right) ++column;
    return column;
}

// With columns of 100 pixels and 350 of room, column 9 gives 7. A column wider than the room gives
// itself.
int Layout::firstColumnOfPageTo(int column) const {
    int room = cells.width() - display_.widths[column];
    while (column > 0 && (room -= display_.widths[column - 1]) >= 0) --column;
    return column;
}

int Layout::leftOf(int column) const {
    const auto widthBefore = [&](int end) {
        return std::reduce(display_.widths.begin(), display_.widths.begin() + end);
    };
    return cells.left + widthBefore(column) - widthBefore(display_.topLeft.column);
}

int Layout::topOf(int row) const {
    // Distant rows are pulled to just outside the page, which keeps the product small.
    return cells.top + std::clamp(row - display_.topLeft.row, -1, rowsPerPage() + 2) * rowHeight;
}

Rect Layout::rectOf(const CellRange& range) const {
    return {leftOf(range.first.column), topOf(range.first.row), leftOf(range.last.column + 1),
            topOf(range.last.row + 1)};
}

CellAddress Layout::cellAt(Point point) const {
    CellAddress cell = display_.topLeft;
    // A point outside the cells gives a neighbour just beyond the page, which clamped then limits
    // to the table.
    cell.row += point.y < cells.top ? -1 : (std::min(point.y, cells.bottom) - cells.top) / rowHeight;
    if (point.x < cells.left) --cell.column;
    while (cell.column + 1 < table_.columnCount && leftOf(cell.column + 1) <= std::min(point.x, cells.right))
        ++cell.column;
    return table_.clamped(cell);
}

std::optional<int> Layout::edgeAt(Point point) const {
    if (point.y < topBarHeight || point.x < cells.left) return std::nullopt;
    // The first edge less than a charWidth away wins, on either side of it.
    for (int column = display_.topLeft.column; column < table_.columnCount; ++column)
        if (std::abs(point.x - leftOf(column + 1)) < charWidth) return column;
    return std::nullopt;
}

}  // namespace tamrel::velss
