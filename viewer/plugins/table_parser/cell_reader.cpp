/*
 * Fetches, paints, copies and searches the cells of a table, all by way of fetch, which fills a
 * cell record from the source or builds a column heading. Painting goes row by row: it fetches a
 * whole row, lets long texts spread over empty neighbours, hands the visible cells to the
 * display's callback, and draws the objects on top at the end. Copying and searching use the texts
 * alone. The reader changes neither the selection nor the place of the view.
 */
#include "cell_reader.h"

#include <new>
#include <numeric>

#include "base/text.h"
#include "window/message_box.h"

namespace tamrel::table_parser {
namespace {

// Lets a text that is too wide run on over the empty cells beside it, away from the side that it stands at.
void widenOverNeighbours(std::vector<SSCELL>& row, int column, int wanted) {
    SSCELL& cell = row[column];
    // A right-aligned text grows to the left, others grow to the right.
    const int step = cell.alignment == CellAlignment::kRight ? -1 : 1;
    for (int next = column + step; next >= 0 && next < std::ssize(row); next += step) {
        // An empty rectangle marks a neighbour that another text has already taken. With a width
        // of 40, a wanted 100 and free neighbours of 40 each, the cell grows to 80 and then to
        // 120, and stops.
        if (cell.rect.width() >= wanted || !row[next].text.empty() || row[next].rect.empty()) return;
        cell.rect = cell.rect.united(std::exchange(row[next].rect, {}));
    }
}

}  // namespace

void CellReader::fetch(SSCELL& cell) {
    // For a heading the incoming text holds the column letters, so it is kept before the field is
    // emptied for the result.
    const std::string letters = std::exchange(cell.text, {});
    cell.alignment = CellAlignment::kLeft;
    cell.isNumeric = cell.isGrey = cell.repeatsText = false;
    cell.object = table_.objectAt(cell.address);
    cell.getEmbed = SSGETEMBED;
    cell.colorIndex = 0;
    const auto [row, column] = cell.address;
    // An address outside the table is no error: the cell stays empty, with the defaults set above.
    if (column < 0 || column >= table_.columnCount || row < kHeadingRow || row >= table_.rowCount) return;
    if (row != kHeadingRow) return source_.fetch(cell);

    const Source::Heading heading = source_.heading(column);
    // With both options on, a key column NAME that came in as B becomes "*[B] - NAME".
    if (heading.isKey && table_.hasViewFlag(kViewMarkIndexes)) cell.text = "*";
    if (table_.display.showsColumnLetters) cell.text += "[" + letters + "] - ";
    cell.text += heading.name;
}

std::string CellReader::textAt(CellAddress address) {
    SSCELL cell{.address = address};
    fetch(cell);
    return std::move(cell.text);
}

void CellReader::paint(const SSCELL& request) {
    // A row height of zero would keep top from advancing, and paintObjects divides by it.
    if (!request.displayCell || request.rowHeight <= 0) return;
    int top = request.origin.y;
    for (int row = request.address.row; row < table_.rowCount && top < request.paintArea.bottom; ++row) {
        // Rows that end at or above the area are stepped over without being fetched: with a height
        // of 20, a row at 0 is skipped when the area begins at 20.
        if (top + request.rowHeight > request.paintArea.top) paintRow(request, row, top);
        top += request.rowHeight;
    }
    paintObjects(request);
}

// The request's first column stands at the origin, so columns before it get places to the left of
// that. With widths 50, 60 and 70, origin 10 and first column 1, column 2 lies at 10 + 110 - 50 =
// 70 and column 0 at 10 + 0 - 50 = -40.
int CellReader::leftOf(const SSCELL& request, int column) const {
    const auto widthBefore = [&](int end) {
        const auto first = table_.display.widths.begin();
        return std::reduce(first, first + std::clamp(end, 0, table_.columnCount));
    };
    return request.origin.x + widthBefore(column) - widthBefore(request.address.column);
}

void CellReader::paintObjects(const SSCELL& request) {
    for (SSEMBED& object : table_.objects) {
        SSCELL cell = request;
        cell.address = object.range.first;
        cell.object = &object;
        // Held to 16 bits so that an object far away does not overflow the product with the row
        // height.
        const int rowsDown = std::clamp(cell.address.row - request.address.row, INT16_MIN, INT16_MAX);
        cell.rect =
            Rect::at(leftOf(request, cell.address.column) + object.offset.x / request.rowHeight,
                     request.origin.y + rowsDown * request.rowHeight + object.offset.y / request.rowHeight,
                     object.size.cx, object.size.cy);
        if (!cell.rect.intersected(request.paintArea).empty())
            request.displayCell(table_.viewer, &cell, &table_.display);
    }
}

// From the first column on, for a text may reach into sight from outside.
void CellReader::paintRow(const SSCELL& request, int row, int top) {
    SSDISP& display = table_.display;
    int left = leftOf(request, 0);
    // The whole row is fetched before anything is drawn, because widening needs to know which
    // neighbours are empty. Each cell starts as a copy of the request and so carries its canvas
    // and callback.
    std::vector<SSCELL> cells(table_.columnCount, request);
    for (int column = 0; column < table_.columnCount; left += display.widths[column++]) {
        cells[column].address = {row, column};
        cells[column].rect = Rect::at(left, top, display.widths[column], request.rowHeight);
        fetch(cells[column]);
    }
    for (int column = 0; column < table_.columnCount; ++column) {
        SSCELL& cell = cells[column];
        if (cell.text.empty()) continue;
        cell.object = nullptr;  // It is drawn later, over the texts.
        if (!cell.repeatsText)
            widenOverNeighbours(cells, column, display.cellFont.textWidth(cell.text) + 2 * kCellPadding);
        // Checked after the widening, which may have brought a cell from outside into the area.
        if (!cell.rect.intersected(request.paintArea).empty())
            request.displayCell(table_.viewer, &cell, &display);
    }
}

void CellReader::copySelection() {
    if (!table_.hasCells()) return;
    const WaitCursor busy;
    const CellRange range = table_.selection();
    try {
        std::string text;
        // Rows past the end are cut off here, while columns past the end yield empty texts through
        // fetch. Each cell is followed by a tab, the last one too, so a row of a and b becomes a,
        // tab, b, tab and a line end: 6 characters, all of which count in the message.
        for (int row = range.first.row; row <= range.last.row && row < table_.rowCount; ++row) {
            for (int column = range.first.column; column <= range.last.column; ++column)
                text.append(textAt({row, column})).push_back('\t');
            text += "\r\n";
        }
        SetClipboardText(text);
        table_.showStatus(kPositionText,
                          formatText("%lu character(s) copied to the clipboard.", text.size()));
    } catch (const std::bad_alloc&) {
        MessageBeep();
    }
}

std::optional<CellAddress> CellReader::find(UINT kind, CellAddress start) {
    const SSDISP& display = table_.display;
    const std::int64_t columns = table_.columnCount;
    // Cells are numbered row by row, so one step serves all scopes. In a table of 5 columns, row
    // 2, column 3 is number 13; the next one is 14, or 18 within the column, and the previous one
    // there is 8.
    const std::int64_t step =
        (kind == VWM_FINDPREV ? -1 : 1) * (display.scope == TableScope::kColumn ? columns : 1);
    // VWM_FIND examines the starting cell too, the others begin one step away. The numbers have 64
    // bits, as rows times columns may exceed an int, and a table without columns ends the loop
    // before the division.
    for (std::int64_t number = start.row * columns + start.column + (kind == VWM_FIND ? 0 : step);
         number >= 0 && number < table_.rowCount * columns; number += step) {
        const CellAddress address{static_cast<int>(number / columns), static_cast<int>(number % columns)};
        // The numbering runs on into the next row, so the row scope needs its own end. The column
        // scope moves by whole rows and stays in its column.
        if (display.scope == TableScope::kRow && address.row != start.row) break;
        if (table_.objectAt(address)) continue;
        const std::string text = textAt(address);
        const std::size_t place =
            display.matchesCase ? text.find(display.searchText) : findIgnoringCase(text, display.searchText);
        if (place != std::string::npos) return address;
    }
    return std::nullopt;
}

}  // namespace tamrel::table_parser
