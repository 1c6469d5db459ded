/*
 * Runs the window of a table: onMessage() offers a message to a chain of handlers, which move the
 * grid, start searches and sorts, or answer from the table's state. The rows belong to the source,
 * which is reached through askSource(), and loading and searching to the parser window, which is
 * reached by messages. Work that replaces the rows is mostly posted as SSM_RELOAD or
 * SSM_ROWSARRIVED, so that it runs after the current message. A sort that the source is too busy
 * for is retried by a timer.
 */
#include "display.h"

#include "base/ini_file.h"
#include "base/module.h"
#include "base/text.h"
#include "dialogs.h"
#include "keyboard.h"
#include "painter.h"
#include "query_exchange.h"
#include "viewer/ini_file.h"
#include "viewer/settings.h"

namespace tamrel::velss {
namespace {

constexpr char kLastSearchKey[] = "SSLastSearch";
constexpr int kSortTimer = Mouse::kScrollTimer + 1;
constexpr std::chrono::milliseconds kSortRetryInterval{50};
/// The engine gives this bit no meaning, but a host may tell a table by it.
constexpr std::uint16_t kCapTable = 0x0010;
constexpr std::uint16_t kCapabilities =
    kCapFind | kCapGoto | kCapOemText | kCapTextLike | kCapOffersCopy | kCapSelectAll | kCapCopy | kCapTable;

// Rows are coloured inside the console only.
void readColors(SSDISP& display) {
    if (!Module::findLoaded("Tconapi.dll")) return;
    const IniFile settings = IniFile::load(Site::consoleSettingsPath()).valueOr({});
    // The settings are numbered one lower than the colours: Color0 goes to colors[1], and
    // colors[0] is left alone. A missing or negative value keeps the colour that is there.
    for (std::size_t index = 1; index < display.colors.size(); ++index)
        if (const std::int32_t color = settings.getInt("Console", formatText("Color%d", index - 1), -1);
            color >= 0)
            display.colors[index] = Color::fromColorRef(color);
}

// A database is read as it is looked at, but a file only at the load.
bool isOutOfDate(const SSTABLE& table) {
    if (table.isDatabase) return false;
    // A file that cannot be examined counts as changed.
    const Result<FileInfo> file = fileInfo(table.fileInfo->path);
    return !file || file->size != table.fileAtLoad.size || file->modified != table.fileAtLoad.modified;
}

// Negative numbers become 0 and those above 2147483647 become that, so a host's parameter fits an
// int. The result may still lie past the last row.
int asIndex(LPARAM value) {
    return static_cast<int>(std::clamp<LPARAM>(value, 0, INT32_MAX));
}

}  // namespace

Display::Display(SSTABLE& table) : grid_(table) {
    const VWRSETTINGS settings = viewer::storedSettings();
    // A stored height of 0 stands for no stored font, and the file's own font is used then.
    setCellFont(settings.table.font.height != 0 ? settings.table.font : table.fileInfo->font);
    table.fileInfo->addViewFlags(kViewTable |
                                 (settings.moreFlags & VWRSETTINGS::kOemText ? kViewOemText : 0));
    display_.searchText =
        readSetting(viewer::workstationIniFilePath(), viewer::kDisplaySection, kLastSearchKey)
            .substr(0, kLongestSearchText);
    readColors(display_);
}

void Display::start() {
    mouse_.endDrag();
    grid_.refresh();
    grid_.select(display_.topLeft);
    announce();
}

// The timer is stopped so that a sort still being retried does not go on after the display has
// ended.
void Display::stop() {
    mouse_.endDrag();
    KillTimer(grid_.window, kSortTimer);
    table_.fileInfo->removeViewFlags(kViewTable);
}

void Display::announce() {
    grid_.showPosition();
    grid_.showCount();
    grid_.showQuery();
    grid_.notifyParent(kTableChanged);
}

// The handlers are tried in turn until one answers. An empty optional means that the message is
// not theirs, which differs from the answer 0, so a handled message does not go on to
// DefWindowProc.
LRESULT Display::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    std::optional<LRESULT> answer = onWindowMessage(message, wParam, lParam);
    if (!answer) answer = answerQuestion(message, lParam);
    if (!answer) answer = onCommand(message, wParam, lParam);
    if (!answer) answer = onRowsMessage(message, wParam, lParam);
    if (!answer) answer = onFontMessage(message, lParam);
    return answer ? *answer : DefWindowProc(grid_.window, message, wParam, lParam);
}

std::optional<LRESULT> Display::onWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: paint(); break;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
    case WM_SYSCOLORCHANGE:
    case WM_WININICHANGE: grid_.refresh(); break;
    case WM_SETFOCUS:
        // The click that brings the focus back would otherwise act on a selected range, so it is
        // ignored, also when it lands on a scroll bar. A key press cancels this.
        mouse_.ignoreNextClick(grid_.hasRangeSelected() && !table_.hasViewFlag(kViewWholeRows));
        announce();
        break;
    case WM_KILLFOCUS: mouse_.endDrag(); break;
    case WM_SETCURSOR: {
        const HCURSOR cursor = mouse_.cursorAt(ScreenToClient(grid_.window, GetCursorPos()));
        if (cursor == 0 || LOWORD(static_cast<std::uint64_t>(lParam)) != HTCLIENT) return std::nullopt;
        SetCursor(cursor);
        return 1;
    }
    case WM_KEYDOWN:
        mouse_.ignoreNextClick(false);
        onKey(grid_, static_cast<int>(wParam), lParam);
        break;
    case WM_VSCROLL:
        if (!mouse_.takeIgnoredClick()) grid_.scrollVertically(wParam, asIndex(lParam));
        break;
    case WM_HSCROLL:
        if (!mouse_.takeIgnoredClick()) grid_.scrollHorizontally(wParam, asIndex(lParam));
        break;
    case WM_LBUTTONDOWN: mouse_.onPress(pointFromParam(lParam)); break;
    case WM_MOUSEMOVE: mouse_.onMove(pointFromParam(lParam)); break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: mouse_.onRelease(pointFromParam(lParam)); break;
    case WM_LBUTTONDBLCLK: mouse_.onDoubleClick(pointFromParam(lParam)); break;
    case WM_RBUTTONDOWN: grid_.showPopupMenu(pointFromParam(lParam)); break;
    case WM_TIMER:
        if (wParam == Mouse::kScrollTimer) mouse_.onTimer();
        // sort() stops this timer first and starts it again if the source is still busy.
        if (wParam == kSortTimer) sort(display_.chosenSort.value_or(table_.sort));
        break;
    default: return std::nullopt;
    }
    return 0;
}

std::optional<LRESULT> Display::answerQuestion(UINT message, LPARAM lParam) const {
    switch (message) {
    case VWM_GETCAPS:
        // Finding the next or previous match is offered once there is a text to search for.
        return kCapabilities | (display_.searchText.empty() ? 0 : kCapFindPrevious | kCapFindNext);
    // The scale layer's handle is its table's description; another source's is no such record.
    case VWM_GETTABLEINFO:
        return table_.sourceType == SourceType::kScaleLayer ? toParam(table_.sourceHandle) : 0;
    case VWM_GETSORT: return display_.chosenSort.value_or(table_.sort);
    case SSM_GETROWCOUNT: return table_.rowCount;
    case SSM_GETROW: return display_.current.row;
    case SSM_GETCOLUMN: return display_.current.column;
    case SSM_GETSOURCETYPE: return static_cast<LRESULT>(table_.sourceType);
    case SSM_GETORDER: return table_.orderIndex;
    case SSM_GETANCHORROW: return table_.selection().first.row;
    case SSM_GETANCHORCOLUMN: return table_.selection().first.column;
    case SSM_GETENDROW: return table_.selection().last.row;
    case SSM_GETENDCOLUMN: return table_.selection().last.column;
    case SSM_ISREADY: return !display_.isReading;
    case SSM_GETCOLUMNWIDTH: return lParam >= 0 && lParam < table_.columnCount ? display_.widths[lParam] : 0;
    case SSM_ASKSOURCE: return grid_.askSource(SourceRequest::kHostRequest, asIndex(lParam)).value_or(0);
    }
    return std::nullopt;
}

std::optional<LRESULT> Display::onCommand(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case VWM_FIND: return askAndFind();
    case VWM_FINDPREV:
    case VWM_FINDNEXT: return find(message);
    case VWM_SETSEARCHTEXT:
        if (const Atom text = Atom::adopt(wParam))
            display_.searchText = text.text().substr(0, kLongestSearchText);
        display_.matchesCase = (lParam & 1) != 0;
        grid_.refresh();
        break;
    case VWM_GOTO:
        // The table may change while the dialog is open, so isReady() is asked after the answer.
        if (const auto cell = askForCell(grid_); cell && isReady()) grid_.showCell(*cell);
        break;
    case VWM_TABLEOPTIONS:
        if (const auto flags = askForOptions(grid_); flags && isReady())
            SendMessage(grid_.window, VWM_SETVIEWFLAGS, 0, *flags);
        break;
    case VWM_SETVIEWFLAGS:
        grid_.refresh();
        grid_.showCell(display_.current);
        break;
    case VWM_COPY: grid_.copy(); break;
    case VWM_SELECTALL: grid_.selectEverything(); break;
    case VWM_SETTITLE:
        table_.showStatus(kPositionText, std::string(textOf(fromParam<const char>(lParam))));
        break;
    case VWM_OBJECTWINDOW: grid_.showObject(); break;
    case SSM_PRINT: print(grid_); break;
    // The high word is the row, so 0x00050002 is row 5, column 2. Rows above 65535 need
    // SSM_SHOWROW.
    case SSM_SHOWCELL: grid_.showCell({HIWORD(lParam), LOWORD(lParam)}); break;
    case SSM_SHOWROW: grid_.showCell({asIndex(lParam), display_.current.column}); break;
    default: return std::nullopt;
    }
    return 0;
}

// The messages that change which rows and columns there are.
std::optional<LRESULT> Display::onRowsMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case SSM_RELOAD: reload(); break;
    case SSM_RESETWIDTHS:
        display_.wantsFieldWidths = true;
        // Posted, not called, so the sender has its answer before the reload begins.
        PostMessage(grid_.window, SSM_RELOAD);
        break;
    case VWM_SETFIELDS:
        table_.viewName = Atom::adopt(wParam).text();
        display_.chosenSort.reset();  // Its number may mean another column now.
        PostMessage(grid_.window, SSM_RELOAD);
        break;
    case VWM_GETQUERY:
        if (lParam) giveQuery(table_, *fromParam<VWRQUERY>(lParam));
        break;
    case VWM_SETQUERY:
        if (lParam) applyQuery(grid_, *fromParam<const VWRQUERY>(lParam));
        break;
    case VWM_SETSORT: sort(static_cast<std::uint32_t>(lParam)); break;
    case SSM_DELETEROW: return deleteRows({static_cast<std::uint32_t>(lParam), 1});
    case SSM_DELETEROWS: {
        SSROWRUN* run = fromParam<SSROWRUN>(lParam);
        // A null run is refused. After a success that leaves cells in the table, the caller's own
        // record moves back one row if its first row is above 1: {5, 2} comes back as {4, 2}.
        const LRESULT answer = run ? deleteRows(*run) : kSourceCannotDelete;
        if (answer == 0 && table_.hasCells() && run->first > 1) --run->first;
        return answer;
    }
    case SSM_ROWSARRIVED:
        grid_.settle();
        // wParam is 0 when the sender wants no repaint, as for rows out of sight; the count is
        // announced either way.
        if (wParam != 0) InvalidateRect(grid_.window);
        announce();
        break;
    default: return std::nullopt;
    }
    return 0;
}

std::optional<LRESULT> Display::onFontMessage(UINT message, LPARAM lParam) {
    // The parameter is used as a font by VWM_SETWINDOWFONT and SSM_SETHEADINGFONT; the other cases
    // leave the pointer alone.
    const Font* given = fromParam<const Font>(lParam);
    switch (message) {
    case VWM_FONTDIALOG:
        if (const Font stored = viewer::storedSettings().table.font; stored.height != 0)
            table_.fileInfo->font = stored;
        return 0;
    case VWM_SETFONT: {
        // The font is not taken from the message but from fileInfo, where VWM_FONTDIALOG puts a
        // stored one. It is saved as the table font and then used.
        const VWRSETTINGS settings{.table = {table_.fileInfo->font}};
        VWRCONFIGSET(&settings, 0, kStoreTableFont);
        setCellFont(settings.table.font);
        break;
    }
    case VWM_SETWINDOWFONT:
        if (given) display_.cellFont = *given;
        break;
    case SSM_SETHEADINGFONT:
        if (given) display_.headingFont = *given;
        // From here on setCellFont() leaves the headings alone instead of giving them the cell
        // font in bold.
        hasOwnHeadingFont_ |= given != nullptr;
        break;
    default: return std::nullopt;
    }
    grid_.refresh();
    grid_.reveal(display_.current);
    return 0;
}

void Display::setCellFont(const Font& font) {
    display_.cellFont = font;
    if (!hasOwnHeadingFont_) display_.headingFont = font.bold();
}

void Display::paint() {
    // Drawing fetches cells, and that can change the row count. The grid is then settled by a
    // posted message once the canvas is gone, not in the middle of the paint.
    const int rowCount = table_.rowCount;
    {
        PaintCanvas canvas(grid_.window);
        velss::paint(grid_, canvas, canvas.paintRect());
        mouse_.paintSizingLine(canvas);
    }
    // The source finds out that a table has shrunk when it looks for the rows.
    if (table_.rowCount != rowCount) PostMessage(grid_.window, SSM_ROWSARRIVED, 1);
}

LRESULT Display::askAndFind() {
    if (isOutOfDate(table_)) PostMessage(grid_.window, SSM_RELOAD);
    const std::optional<Search> search = askForSearch(grid_);
    if (!search || !isReady()) return 0;
    display_.searchText = search->text;
    display_.matchesCase = search->matchesCase;
    // The search does not depend on its being remembered.
    writeSetting(viewer::workstationIniFilePath(), viewer::kDisplaySection, kLastSearchKey, search->text)
        .ignore();
    // find() starts from the current cell, so the chosen start is made current first.
    grid_.showCell(search->start, search->scope);
    return find(VWM_FIND);
}

// The parser does the search. The cell goes in as the starting point and comes back as the match
// when the answer is 0; other answers leave the current cell where it is. Without a search text
// the answer is 0 too, and nothing moves.
LRESULT Display::find(UINT kind) {
    if (display_.searchText.empty()) return 0;
    const WaitCursor busy;
    SSCELL cell{.address = display_.current};
    const LRESULT answer = SendMessage(table_.parser, kind, 0, toParam(&cell));
    if (answer == 0) grid_.showCell(cell.address, display_.scope);
    return answer;
}

// Drops a pending sort retry but keeps chosenSort, so the source can take it up when it opens
// again.
void Display::reload() {
    KillTimer(grid_.window, kSortTimer);
    grid_.askSource(SourceRequest::kBeforeReload);
    grid_.showCell({});
    PostMessage(table_.parser, VWM_VIEWFILE);
}

// Remembers the choice, then lets the source try. A busy source is asked again after 50 ms; 0
// means that drawing the rows again is enough; another answer, or none, leads to a reload, where
// the source can pick up chosenSort.
void Display::sort(std::uint32_t value) {
    KillTimer(grid_.window, kSortTimer);
    display_.chosenSort = value;
    const std::optional<LRESULT> answer = grid_.askSource(SourceRequest::kSort, value);
    if (answer == kSourceBusy)
        SetTimer(grid_.window, kSortTimer, kSortRetryInterval);
    else if (answer == 0)
        grid_.refresh();
    else
        PostMessage(grid_.window, SSM_RELOAD);
}

// The rows after a deleted one move up, so the run is deleted at its first row.
LRESULT Display::deleteRows(const SSROWRUN& run) {
    if (!display_.mayDeleteRows || !table_.hasCells()) return kSourceCannotDelete;
    LRESULT answer = 0;
    // With 5 rows, a run of 4 from row 3 deletes the old rows 3 and 4 and fails at the third
    // request, so the count is 3 and the failure is answered. A run of 0 rows answers 0 without
    // asking the source.
    for (std::uint32_t done = 0; done < run.count && answer == 0; ++done) {
        answer = grid_.askSource(SourceRequest::kDeleteRow, run.first).value_or(kSourceCannotDelete);
        if (answer == 0) --table_.rowCount;
    }
    // Done after a failure too, since part of the run may be gone and the current cell may lie
    // past the end.
    grid_.refresh();
    grid_.showCell(display_.current);
    grid_.showCount();
    return answer;
}

}  // namespace tamrel::velss
