/*
 * Turns mouse input into column sizing or cell selection. A press decides which and captures the
 * mouse, moves carry it on, and a release applies the result before endDrag clears the state. The
 * layout is fetched from the grid when needed rather than kept, because revealing a cell in the
 * middle of a drag can shift every position.
 */
#include "mouse.h"

namespace tamrel::velss {
namespace {

constexpr std::chrono::milliseconds kScrollInterval{50};

}  // namespace

// The ignore mark is taken before anything is hit, so this click spends it wherever it lands. An
// ignored click can still size a column.
void Mouse::onPress(Point point) {
    const Layout layout = grid_.layout();
    const bool isIgnored = takeIgnoredClick();
    pressPoint_ = lastPoint_ = point;
    sizedColumn_ = layout.edgeAt(point);
    if (sizedColumn_)
        SetCapture(grid_.window);
    else if (!isIgnored && point.y >= layout.topBarHeight && grid_.table.hasCells())
        startSelecting(point, layout);
}

void Mouse::startSelecting(Point point, const Layout& layout) {
    const bool inHeadings = point.y < layout.cells.top;
    const bool inRowNumbers = point.x < layout.cells.left;
    if (inHeadings && inRowNumbers) {
        grid_.selectEverything();
        return grid_.notifyParent(kTableChanged);
    }
    // Clamping turns a press on a heading or row number into the first cell in view there;
    // unclamped, it would give the one just out of sight.
    const CellAddress cell =
        layout.cellAt({std::max(point.x, layout.cells.left), std::max(point.y, layout.cells.top)});
    if (IsKeyDown(VK_SHIFT) && !inHeadings)
        grid_.extendSelectionTo(cell);
    else
        grid_.select(cell, inHeadings     ? TableScope::kColumn
                           : inRowNumbers ? TableScope::kRow
                                          : TableScope::kDocument);
    isSelecting_ = true;
    SetCapture(grid_.window);
}

void Mouse::onMove(Point point) {
    // lastPoint_ places the line, so its old place must be invalidated before the point changes
    // and its new place after.
    if (sizedColumn_) InvalidateRect(grid_.window, sizingLine());
    lastPoint_ = point;
    if (sizedColumn_) InvalidateRect(grid_.window, sizingLine());
    if (isSelecting_) dragSelection(point);
}

void Mouse::dragSelection(Point point) {
    const Layout layout = grid_.layout();
    // Along the headings or the row numbers, the other direction does not count.
    if (grid_.display.scope == TableScope::kColumn) point.y = layout.cells.top;
    if (grid_.display.scope == TableScope::kRow) point.x = layout.cells.left;
    const CellAddress cell = layout.cellAt(point);
    if (cell != grid_.display.end) grid_.extendSelectionTo(cell);
    // A pinned coordinate lies on the edge of the cells, so dragging along the headings counts as
    // inside and does not scroll the rows.
    if (layout.cells.contains(point)) {
        KillTimer(grid_.window, kScrollTimer);
        return;
    }
    grid_.reveal(cell);
    // onTimer repeats this move with the same point. As reveal has scrolled by then, the point
    // meets a cell further on, and the selection keeps growing while the mouse rests.
    SetTimer(grid_.window, kScrollTimer, kScrollInterval);
}

void Mouse::onRelease(Point point) {
    if (sizedColumn_ && point.x != pressPoint_.x && *sizedColumn_ < grid_.table.columnCount)
        grid_.setColumnWidth(*sizedColumn_, point.x - grid_.layout().leftOf(*sizedColumn_));
    if (isSelecting_) {
        SSDISP& display = grid_.display;
        // Rows and columns are ordered separately: an anchor at (5, 1) and an end at (2, 3) become
        // (2, 1) and (5, 3).
        if (display.anchor.row > display.end.row) std::swap(display.anchor.row, display.end.row);
        if (display.anchor.column > display.end.column) std::swap(display.anchor.column, display.end.column);
        grid_.notifyParent(kTableChanged);
    }
    endDrag();
}

// The state is cleared before the capture goes, so whatever the release sets off finds no drag
// under way.
void Mouse::endDrag() {
    if (sizedColumn_) InvalidateRect(grid_.window, sizingLine());
    sizedColumn_.reset();
    isSelecting_ = false;
    KillTimer(grid_.window, kScrollTimer);
    if (GetCapture() == grid_.window) ReleaseCapture();
}

void Mouse::onDoubleClick(Point point) {
    const Layout layout = grid_.layout();
    if (takeIgnoredClick() || point.y < layout.topBarHeight || !grid_.table.hasCells()) return;
    const bool inRowNumbers = point.x < layout.cells.left;
    if (point.y >= layout.cells.top) {
        if (!inRowNumbers) grid_.select(layout.cellAt(point));
        // A double click on a row number selects nothing first, so the cell that is already
        // current opens.
        return grid_.openCell();
    }
    const int column = layout.cellAt(point).column;
    if (!inRowNumbers && (grid_.display.sortsByAnyColumn || grid_.headingOf(column).starts_with('*')))
        SendMessage(grid_.window, VWM_SETSORT, 0, column | (IsKeyDown(VK_SHIFT) ? kSortDescending : 0));
}

HCURSOR Mouse::cursorAt(Point point) const {
    const Layout layout = grid_.layout();
    if (grid_.display.isReading) return IDC_APPSTARTING;
    if (sizedColumn_ || layout.edgeAt(point)) return IDC_SIZEWE;
    return point.x < layout.cells.left && grid_.table.hasViewFlag(kViewNoRowNumbers) ? IDC_HAND : 0;
}

Rect Mouse::sizingLine() const {
    const Layout layout = grid_.layout();
    return {lastPoint_.x, layout.topBarHeight, lastPoint_.x + 1, layout.client.bottom};
}

void Mouse::paintSizingLine(Canvas& canvas) const {
    if (sizedColumn_) canvas.invertDotted(sizingLine());
}

}  // namespace tamrel::velss
