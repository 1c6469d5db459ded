/*
 * Scrolls a table in its window, changes its selection and writes its status texts, with all
 * positions kept zero-based in the shared display record. Scroll requests end in scrollTo, which
 * clamps the new corner and either moves the picture or repaints it. settle then derives pixel
 * widths, the last visible row and the scroll bars, so it must run after a change to the table,
 * the fonts or the window size. Selection requests end in selectionChanged, which repaints and
 * rewrites the position text. Cell contents come from the parser window through synchronous
 * messages.
 */
#include "grid.h"

#include "base/path.h"
#include "base/text.h"
#include "objects.h"
#include "viewer/viewer.h"

namespace tamrel::velss {
namespace {

constexpr int kDefaultColumnCharacters = 8;
constexpr int kWidestColumn = INT16_MAX;
/// A longer table moves its thumb in coarse steps.
constexpr int kMostRowsForFineSteps = 32768;
constexpr int kRowsPerCoarseStep = 10;

void setScrollBar(HWND window, ScrollBar bar, int maximum, int position) {
    if (GetScrollRange(window, bar).maximum != maximum) SetScrollRange(window, bar, 0, maximum);
    SetScrollPos(window, bar, position);
}

}  // namespace

// The table must already be owned by a shared_ptr, or shared_from_this throws. The share keeps the
// references to the table and its display valid for as long as the grid lives.
Grid::Grid(SSTABLE& record)
    : table(record), display(record.display), window(record.viewer), share_(record.shared_from_this()) {}

// The column's letters are put in first, so they remain as the text if the parser leaves it alone.
// SendMessage returns only after the parser has answered, which is why a local cell can be passed.
SSCELL Grid::cellAt(CellAddress address) const {
    SSCELL cell{.address = address, .text = columnLetters(address.column)};
    SendMessage(table.parser, VWM_DATAREQUEST, 0, toParam(&cell));
    return cell;
}

std::string Grid::headingOf(int column) const {
    return table.isDatabase ? cellAt({kHeadingRow, column}).text : columnLetters(column);
}

void Grid::settle() {
    const Layout place = layout();
    for (int& width : display.widths) {
        // A width of 0 characters stands for the default: with a charWidth of 10, 0 becomes 8 * 10
        // + 1 = 81 pixels and 12 becomes 121.
        if (display.widthsInCharacters)
            width = (width == 0 ? kDefaultColumnCharacters : width) * place.charWidth + 1;
        // The lower bound is applied last, so it wins.
        width = std::max(std::min(width, kWidestColumn), place.narrowestColumn());
    }
    // Cleared once the widths are pixels, or the next call would multiply them again.
    display.widthsInCharacters = false;
    for (CellAddress* cell : {&display.topLeft, &display.current, &display.anchor, &display.end})
        *cell = table.clamped(*cell);
    // This may lie past the table's last row when the page is not full.
    display.lastVisibleRow = display.topLeft.row + place.rowsPerPage() - 1;
    updateScrollBars();
}

void Grid::refresh() {
    settle();
    InvalidateRect(window);
}

// With 50000 rows the thumb runs from 0 to 4999. A top row of 123 puts it at 12, and dragging it
// to 12 leads to row 120.
int Grid::rowsPerThumbStep() const {
    return table.rowCount > kMostRowsForFineSteps ? kRowsPerCoarseStep : 1;
}

void Grid::updateScrollBars() {
    // An empty table would give a maximum of -1 without the lower limit of 0.
    setScrollBar(window, SB_VERT, std::max(table.rowCount - 1, 0) / rowsPerThumbStep(),
                 display.topLeft.row / rowsPerThumbStep());
    setScrollBar(window, SB_HORZ, std::max(table.columnCount - 1, 0), display.topLeft.column);
}

// A step of one row or column moves the picture, and leaves only a band to be painted.
void Grid::scrollTo(CellAddress topLeft) {
    // Clamping comes before the comparison, so a step up from row 0 asks for -1, becomes 0 and
    // ends here without a repaint.
    topLeft = table.clamped(topLeft);
    if (topLeft == display.topLeft) return;
    const Layout place = layout();
    const int rows = topLeft.row - display.topLeft.row;
    const int columns = topLeft.column - display.topLeft.column;
    // Measured before the corner changes, because leftOf counts from the column now at the left.
    // One column to the right gives a negative dx of that column's width.
    const int dx = place.cells.left - place.leftOf(topLeft.column);
    display.topLeft = topLeft;
    // A diagonal step counts as two. If an area still awaits painting, moving the picture would
    // carry its stale pixels along.
    if (std::abs(rows) + std::abs(columns) > 1 || !GetUpdateRect(window).empty()) return refresh();

    // Moving by rows takes the row numbers along and leaves the headings in place; moving by
    // columns takes the headings and leaves the numbers.
    const Rect moving{columns == 0 ? 0 : place.cells.left, rows == 0 ? place.topBarHeight : place.cells.top,
                      place.client.right, place.client.bottom};
    ScrollWindow(window, dx, -rows * place.rowHeight, moving);
    settle();
}

// With 100 rows and a page of 20, lastTop is 80, so a page down from 75 stops there. The thumb or
// showCell can put the top beyond it, at 90 say; the outer max then keeps a downward step from
// jumping back. Codes without a case leave the position as it is.
void Grid::scrollVertically(WPARAM code, int thumb) {
    const int page = layout().rowsPerPage();
    const int lastTop = std::max(table.rowCount - page, 0);
    int top = display.topLeft.row;
    switch (code) {
    case SB_LINEUP: top -= 1; break;
    case SB_PAGEUP: top -= page; break;
    case SB_LINEDOWN: top = std::max(top, std::min(top + 1, lastTop)); break;
    case SB_PAGEDOWN: top = std::max(top, std::min(top + page, lastTop)); break;
    case SB_TOP: top = 0; break;
    case SB_BOTTOM: top = lastTop; break;
    case SB_THUMBPOSITION:
        top = thumb * rowsPerThumbStep();
        // Replaces the row that tracking wrote into the same status field.
        showPosition();
        break;
    // While the thumb is dragged, only the row it would lead to is shown; the table moves on
    // release.
    case SB_THUMBTRACK:
        return table.showStatus(
            kPositionText, formatText("%s (R%lu)", table.fileInfo->path, thumb * rowsPerThumbStep() + 1));
    }
    scrollTo({top, display.topLeft.column});
}

void Grid::scrollHorizontally(WPARAM code, int thumb) {
    int left = display.topLeft.column;
    switch (code) {
    case SB_LINEUP: left -= 1; break;
    case SB_LINEDOWN: left += 1; break;
    // The new page ends with the column just before the present first one.
    case SB_PAGEUP: left = layout().firstColumnOfPageTo(std::max(left - 1, 0)); break;
    // The last whole column becomes the first. A column as wide as the window would be its own
    // successor, so at least one step is forced.
    case SB_PAGEDOWN: left = std::max(layout().lastWholeColumn(), left + 1); break;
    case SB_THUMBPOSITION: left = thumb; break;
    }
    scrollTo({display.topLeft.row, left});
}

// The width is in pixels, and refresh brings it within the bounds that settle sets.
void Grid::setColumnWidth(int column, int width) {
    if (column < table.columnCount) display.widths[column] = width;
    refresh();
}

// Anchor, current cell and scope are in place before extendSelectionTo sets the end and reports
// the result.
void Grid::select(CellAddress cell, TableScope scope) {
    display.current = display.anchor = table.clamped(cell);
    display.scope = scope;
    extendSelectionTo(cell);
}

// Moves only the end; a caller that wants the current cell to follow sets it beforehand.
void Grid::extendSelectionTo(CellAddress cell) {
    display.end = table.clamped(cell);
    display.isEverythingSelected = false;
    selectionChanged();
}

void Grid::selectEverything() {
    display.scope = TableScope::kDocument;
    display.isEverythingSelected = true;
    selectionChanged();
}

void Grid::selectionChanged() {
    InvalidateRect(window);
    showPosition();
}

bool Grid::hasRangeSelected() const {
    const CellRange range = table.selection();
    return table.hasCells() && range.first != range.last;
}

void Grid::showCell(CellAddress cell, TableScope scope) {
    select(cell, scope);
    // select has clamped the cell, so the comparisons below use the one that exists.
    cell = display.current;
    CellAddress topLeft = display.topLeft;
    if (cell.row < topLeft.row || cell.row > display.lastVisibleRow) topLeft.row = cell.row;
    if (cell.column < topLeft.column || cell.column > layout().lastWholeColumn())
        topLeft.column = cell.column;
    scrollTo(topLeft);
}

void Grid::reveal(CellAddress cell) {
    const Layout place = layout();
    cell = table.clamped(cell);
    // With a page of 20 rows and a cell in row 50, the top may lie from 31 to 50: a top of 10
    // becomes 31, 60 becomes 50, and 40 stays.
    scrollTo({std::clamp(display.topLeft.row, cell.row - place.rowsPerPage() + 1, cell.row),
              std::clamp(display.topLeft.column, place.firstColumnOfPageTo(cell.column), cell.column)});
}

void Grid::copy() const {
    SendMessage(table.parser, SSM_COPY, 1, toParam(&display));
}

// A cell without an object gets its whole row selected instead.
void Grid::openCell() {
    notifyParent(kCellOpened);
    if (SSCELL cell = cellAt(display.current); cell.object)
        openObject(table, cell);
    else
        select(display.current, TableScope::kRow);
}

void Grid::showPopupMenu(Point point) const {
    const HWND host = table.fileInfo->notifyWindow;
    BringWindowToTop(GetParent(window));
    SetFocus(window);
    VWRPOPUPMENU(window, IsWindow(host) ? host : window, &point);
}

// An empty result differs from an answer of 0, which the source itself gave.
std::optional<LRESULT> Grid::askSource(SourceRequest request, std::uint32_t value) const {
    if (!display.sourceCallback) return std::nullopt;
    return display.sourceCallback(table.sourceHandle, value, static_cast<std::uint16_t>(request));
}

bool Grid::showObject() const {
    const SSEMBED* object = table.objectAt(display.current);
    const std::string description = object ? describeObject(table, *object) : "";
    if (!description.empty()) table.showStatus(kPositionText, description);
    return !description.empty();
}

// A single cell with a describable object shows that description instead of its address. Numbers
// are shown from 1, so rows 4 to 6 of columns 1 to 2 read "R5, C2 - R7, C3".
void Grid::showPosition() const {
    if (!table.hasCells() || (!hasRangeSelected() && showObject())) return;
    const auto [first, last] = table.selection();
    const char* path = table.fileInfo->path;
    if (first == last || (table.hasViewFlag(kViewWholeRows) && first.row == last.row))
        table.showStatus(kPositionText, formatText("%s (R%lu, C%lu)", path, display.current.row + 1,
                                                   display.current.column + 1));
    else
        table.showStatus(kPositionText, formatText("%s (R%lu, C%lu - R%lu, C%lu)", path, first.row + 1,
                                                   first.column + 1, last.row + 1, last.column + 1));
}

void Grid::showCount() const {
    const std::string count = formatText(table.rowCount == 1 ? "%lu rec" : "%lu recs", table.rowCount);
    table.showStatus(kCountText, display.hidesCount ? "" : count);
}

void Grid::showQuery() const {
    std::string name = toLower(stemOf(table.queryPath));
    // Without a file name, existing conditions make the query untitled. The return also guards
    // name[0] below.
    if (name.empty())
        return table.showStatus(kQueryText, table.conditions.empty() ? "Query: (None)" : "Query: (Untitled)");
    name[0] = toUpper(name[0]);
    table.showStatus(kQueryText, formatText("Query: %s", name));
}

// Posted, since a host may answer by closing the window.
void Grid::notifyParent(ParentNotice notice, LPARAM value) const {
    // The number registered for a name stays the same throughout the session, so asking once is
    // enough.
    static const UINT message = RegisterWindowMessage(kParentNotifyMessage);
    PostMessage(GetParent(window), message, notice, value);
}

}  // namespace tamrel::velss
