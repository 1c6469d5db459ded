/*
 * Paints the grid on a canvas, for the window and for printing alike. Painter works in layers:
 * background, selection, gridlines, cell contents and the mark of the current cell, then row
 * numbers, headings and top bar around them. It does not draw the contents itself but sends the
 * parser a request with the canvas and SSDISPLAYCELL, through which cells come back to be drawn.
 * Printing paints the same picture into a bitmap and scales that to the page.
 */
#include "painter.h"

#include "velgui/button_face.h"
#include "viewer/report.h"
#include "window/printer.h"

namespace tamrel {
namespace velss {
namespace {

constexpr int kGridlineShade = 14;
constexpr int kSelectionTint = 30;
constexpr char kEllipsis[] = "\x85";
/// The boxes of the top status bar, in characters.
constexpr int kReferenceWidth = 8;
constexpr int kScopeWidth = 4;
constexpr int kSearchTextWidth = 12;
// Indexed by the value of TableScope, so the order must follow that enumeration.
constexpr const char* kScopeNames[] = {"DOC", "COL", "ROW"};

// One line in the canvas's font. An ellipsis shows that it goes on, lest half a number pass for the whole.
void drawFitted(Canvas& canvas, const Rect& box, std::string text, CellAlignment alignment) {
    const Font& font = canvas.font();
    const int room = box.width() - 2 * kCellPadding;
    // Text exactly as wide as the room stays whole. With a room of 50, an ellipsis 8 wide and a
    // text of 70, the characters that fit into 42 are kept.
    if (font.textWidth(text) > room)
        text = text.substr(0, font.charsThatFit(text, room - font.textWidth(kEllipsis))) + kEllipsis;
    // Never below 0, so where even the ellipsis is too wide the text starts at the left padding
    // instead of moving out of the box. A spare of 20 indents right-aligned text by 20 and centred
    // text by 10.
    const int spare = std::max(room - font.textWidth(text), 0);
    const int indent = alignment == CellAlignment::kRight    ? spare
                       : alignment == CellAlignment::kCentre ? spare / 2
                                                             : 0;
    canvas.textOut({box.left + kCellPadding + indent, box.top + (box.height() - font.metrics().height) / 2},
                   text);
}

// Serves a single paint. The layout is taken once, so that all layers agree on positions; the grid
// and the canvas are held by reference and must outlive it.
class Painter {
public:
    Painter(const Grid& grid, Canvas& canvas, const Rect& area)
        : grid_(grid),
          table_(grid.table),
          display_(grid.display),
          layout_(grid.layout()),
          canvas_(canvas),
          area_(area) {}

    void paint() {
        canvas_.fill(area_, GetSysColor(COLOR_WINDOW));
        paintCells();
        // Set after the cells, which use their own font and colours; the row numbers, headings and
        // top bar all rely on these settings.
        canvas_.setFont(display_.headingFont);
        canvas_.setTextColors(GetSysColor(COLOR_BTNTEXT));
        paintRowNumbers();
        if (layout_.cells.top > layout_.topBarHeight && area_.top < layout_.cells.top) paintHeadings();
        if (area_.top < layout_.topBarHeight) paintTopBar();
    }

private:
    void paintCells() {
        if (!table_.hasCells()) return;
        // Lasts until the function returns, so the clip to the cells does not reach the row
        // numbers and headings painted next.
        const Canvas::Saved saved(canvas_);
        canvas_.clipTo(layout_.cells);
        const Color highlight = GetSysColor(COLOR_HIGHLIGHT);
        const bool wholeRows = table_.hasViewFlag(kViewWholeRows);
        // A single selected cell gets no fill, as its frame marks it. Whole rows get the full
        // highlight, which textColorOf matches with the highlight text colour; a range gets only a
        // tint, on which the cells keep their own colours.
        if (wholeRows || grid_.hasRangeSelected())
            canvas_.fill(layout_.rectOf(table_.selection()),
                         wholeRows ? highlight : blend(GetSysColor(COLOR_WINDOW), highlight, kSelectionTint));
        if (!table_.hasViewFlag(kViewNoGridlines)) paintGridlines();

        canvas_.setFont(display_.cellFont);
        // The address and the origin belong together: the top left cell starts at that pixel.
        // SendMessage returns only after the request is handled, so it can live on the stack.
        SSCELL request{.address = display_.topLeft,
                       .canvas = &canvas_,
                       .paintArea = area_.intersected(layout_.cells),
                       .origin = {layout_.cells.left, layout_.cells.top},
                       .rowHeight = layout_.rowHeight,
                       .displayCell = SSDISPLAYCELL};
        SendMessage(table_.parser, VWM_DATAREQUEST, 0, toParam(&request));

        // Marked after the contents are drawn, so they cannot cover it. The frames at insets 0 and
        // -1 lie one inside the other and make a border two pixels thick.
        const Rect current = layout_.rectOf(display_.current);
        if (wholeRows) return canvas_.drawFocusRect(current.inflated(-1, -1));
        for (const int inset : {0, -1}) canvas_.frame(current.inflated(inset, inset), highlight);
    }

    void paintGridlines() {
        const Color color = blend(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT), kGridlineShade);
        const Rect all = layout_.rectOf({display_.topLeft, {table_.rowCount - 1, table_.columnCount - 1}});
        // Each line takes the last pixel of its row: with a top of 40 and rows 17 high, the first
        // fills y from 56 to 57. The bottom is cut off a little beyond the window, so a long table
        // does not lengthen the loop.
        for (int y = all.top + layout_.rowHeight; y <= all.bottom; y += layout_.rowHeight)
            canvas_.fill({all.left, y - 1, all.right, y}, color);
        // Runs up to columnCount itself, since the line before that position closes the last
        // column.
        for (int column = display_.topLeft.column + 1; column <= table_.columnCount; ++column)
            canvas_.fill(Rect::at(layout_.leftOf(column) - 1, all.top, 1, all.height()), color);
    }

    void paintRowNumbers() {
        if (table_.hasViewFlag(kViewNoRowNumbers)) return;
        for (int row = display_.topLeft.row; row < table_.rowCount && layout_.topOf(row) < area_.bottom;
             ++row) {
            const Rect box = Rect::at(0, layout_.topOf(row), layout_.cells.left, layout_.rowHeight);
            // Rows start at the top one in view, so those that end above the painted area are
            // passed over here.
            if (box.bottom > area_.top) paintBox(box, std::to_string(row + 1), CellAlignment::kRight);
        }
    }

    void paintHeadings() {
        const auto band = [&](int left, int right) {
            return Rect{left, layout_.topBarHeight, right, layout_.cells.top};
        };
        Gui_DrawButtonFace(canvas_, band(0, layout_.cells.left));
        for (int column = display_.topLeft.column;
             column < table_.columnCount && layout_.leftOf(column) < area_.right; ++column) {
            // The sort value is a column with a direction flag, masked off here so that column 2
            // shows as pressed in either direction.
            const bool isSortColumn = (table_.sort & ~kSortDescending) == static_cast<std::uint32_t>(column);
            paintBox(band(layout_.leftOf(column), layout_.leftOf(column + 1)), grid_.headingOf(column),
                     table_.isDatabase ? CellAlignment::kLeft : CellAlignment::kCentre, isSortColumn);
        }
    }

    void paintTopBar() {
        const auto band = [&](int left, int right) { return Rect{left, 0, right, layout_.topBarHeight}; };
        const int textLeft = kReferenceWidth * layout_.charWidth;
        // The boxes on the right are measured from the right edge, and the cell text gets what is
        // left. With characters 8 wide and a window of 640, the reference ends at 64, the text at
        // 512 and the scope at 544.
        const int searchLeft = layout_.client.right - kSearchTextWidth * layout_.charWidth;
        const int scopeLeft = searchLeft - kScopeWidth * layout_.charWidth;
        const CellAddress current = display_.current;
        // Row 56 in column 1 gives "B57", or "57" for a database that shows no column letters.
        const std::string reference =
            (display_.showsColumnLetters || !table_.isDatabase ? columnLetters(current.column) : "") +
            std::to_string(current.row + 1);

        paintBox(band(textLeft, scopeLeft), grid_.cellAt(current).text, CellAlignment::kLeft);
        paintBox(band(scopeLeft, searchLeft), kScopeNames[static_cast<int>(display_.scope)],
                 CellAlignment::kCentre);
        paintBox(band(searchLeft, layout_.client.right), display_.searchText, CellAlignment::kLeft);
        // Painted last, so in a narrow window it covers the boxes that run into it from the right.
        paintBox(band(0, textLeft), table_.hasCells() ? reference : "", CellAlignment::kCentre);
    }

    void paintBox(const Rect& box, std::string text, CellAlignment alignment, bool pressed = false) {
        if (box.empty()) return;
        Gui_DrawButtonFace(canvas_, box, pressed);
        drawFitted(canvas_, box, std::move(text), alignment);
    }

    const Grid& grid_;
    const SSTABLE& table_;
    const SSDISP& display_;
    const Layout layout_;
    Canvas& canvas_;
    const Rect area_;
};

// The first match wins: grey, then a selected whole row, then the cell's own colour.
Color textColorOf(const SSCELL& cell, const SSDISP& display) {
    if (cell.isGrey) return GetSysColor(COLOR_GRAYTEXT);
    if (display.table->hasViewFlag(kViewWholeRows) && display.table->selection().contains(cell.address))
        return GetSysColor(COLOR_HIGHLIGHTTEXT);
    const auto index = static_cast<std::size_t>(cell.colorIndex);
    // An index beyond the table falls back to entry 0, and an entry without a colour to the
    // window's text colour.
    return display.colors[index < display.colors.size() ? index : 0].value_or(GetSysColor(COLOR_WINDOWTEXT));
}

std::string shownTextOf(const SSCELL& cell) {
    const int width = cell.canvas->font().textWidth(cell.text);
    std::string text = cell.text;
    // `used` is the width with one more copy. A text 6 wide in a room of 20 is tried at 12, 18 and
    // 24, which gives three copies. Without the check on the width, an empty text would loop
    // forever.
    if (cell.repeatsText && width > 0)
        for (int used = 2 * width; used <= cell.rect.width() - 2 * kCellPadding; used += width)
            text += cell.text;
    return text;
}

void drawObject(SSCELL& cell) {
    Canvas& canvas = *cell.canvas;
    if (cell.object->bitmap) {
        canvas.draw(cell.rect, cell.object->bitmap);
        return canvas.frame(cell.rect, Color{});
    }
    // Cleared first, as a metafile need not paint every pixel and the gridlines or tint would show
    // through.
    canvas.fill(cell.rect, GetSysColor(COLOR_WINDOW));
    SSMETAFILEENUMPROC(&canvas, &cell);
}

}  // namespace

void paint(const Grid& grid, Canvas& canvas, const Rect& area) {
    Painter(grid, canvas, area).paint();
}

void print(const Grid& grid) {
    const Rect client = GetClientRect(grid.window);
    if (client.empty()) return;
    // Painted before the printer is chosen, so the page shows the view as it was when printing was
    // asked for.
    const Bitmap picture(Size{client.width(), client.height()});
    {
        Canvas canvas(picture);
        paint(grid, canvas, client);
    }
    const std::string title = grid.table.fileInfo->name;
    const std::optional<PrinterName> name = choosePrinter(grid.window);
    if (!name) return;

    const std::unique_ptr<Printer> printer = Printer::open(*name);
    int result = printer ? printer->startDocument(title, grid.window) : SP_ERROR;
    if (result > 0) {
        // The smallest of the page width, the width at screen scale and the width at which the
        // height fills the page. A 600 by 400 window on a 2400 by 3200 page at 300 dpi, with a
        // screen of 96, gives 1875 out of 2400, 1875 and 4800, and so a height of 1250.
        const int width = std::min({printer->size().cx, MulDiv(client.width(), printer->dpi(), kScreenDpi),
                                    MulDiv(printer->size().cy, client.width(), client.height())});
        printer->draw(Rect{0, 0, width, MulDiv(width, client.height(), client.width())}, picture);
        result = printer->endDocument();
    }
    // Covers a printer that did not open and a document that failed to start or end; a cancelled
    // one is not reported.
    if (result <= 0 && result != SP_USERABORT)
        viewer::report(grid.window, viewer::kCannotWriteFile, {name->port});
}

}  // namespace velss

int SSDISPLAYCELL(HWND, SSCELL* cell, SSDISP* display) {
    if (!cell || !cell->canvas || !display) return 0;
    if (cell->object) {
        velss::drawObject(*cell);
        return 0;
    }
    cell->canvas->setTextColors(velss::textColorOf(*cell, *display));
    velss::drawFitted(*cell->canvas, cell->rect, velss::shownTextOf(*cell), cell->alignment);
    return 0;
}

// Measuring comes first because playing needs the size. Without a canvas it only measures.
int SSMETAFILEENUMPROC(HDC canvas, SSCELL* cell) {
    if (!cell || !cell->object) return 1;
    measureMetafile(*cell->object);
    if (canvas) canvas->play(cell->rect, cell->object->metafile, cell->object->size);
    return 1;
}

}  // namespace tamrel
