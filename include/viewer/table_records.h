#pragma once

// What a table parser and the table display VELSS7 share for one viewer window, and the messages that only
// a table answers. docs/viewer-plugins.md tells how they work together. The records live in memory only.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/file_system.h"
#include "querycond/query_condition.h"
#include "viewer/plugin.h"
#include "window/drawing.h"

namespace tamrel {

/// To the viewer window. Rows and columns count from 0.
constexpr UINT SSM_PRINT = 1028;
constexpr UINT SSM_SHOWCELL = 1063;  ///< lParam: the column in the low word, the row in the high word
constexpr UINT SSM_GETROWCOUNT = 1067;
constexpr UINT SSM_RELOAD = 1068;
constexpr UINT SSM_GETROW = 1069;
constexpr UINT SSM_GETCOLUMN = 1070;
constexpr UINT SSM_GETSOURCETYPE = 1071;
constexpr UINT SSM_GETORDER = 1072;
constexpr UINT SSM_GETANCHORROW = 1073;
constexpr UINT SSM_GETENDROW = 1074;
constexpr UINT SSM_GETANCHORCOLUMN = 1075;
constexpr UINT SSM_GETENDCOLUMN = 1076;
constexpr UINT SSM_SETHEADINGFONT = 1077;  ///< lParam: a Font*
constexpr UINT SSM_ROWSARRIVED = 1084;     ///< wParam: 0 if they are out of sight
constexpr UINT SSM_RESETWIDTHS = 1085;     ///< reloads, with the fields' own widths
constexpr UINT SSM_DELETEROW = 1086;       ///< lParam: the row; answers 0, or why not
constexpr UINT SSM_ASKSOURCE = 1087;       ///< lParam: the value of SourceRequest::kHostRequest
constexpr UINT SSM_ISREADY = 1088;         ///< 0 while rows are being read
constexpr UINT SSM_DELETEROWS = 1089;      ///< lParam: an SSROWRUN*
constexpr UINT SSM_SHOWROW = 1090;         ///< lParam: the row
constexpr UINT SSM_GETCOLUMNWIDTH = 1091;  ///< lParam: the column
/// To the parser window, with wParam 1: copies the selection.
constexpr UINT SSM_COPY = 1027;

/// The registered message that the viewer's parent gets, and its wParam.
constexpr char kParentNotifyMessage[] = "VwrParentNotify";
enum ParentNotice : WPARAM { kTableChanged = 1, kCellOpened = 2, kTabPressed = 3 };

/// The table display's view flags.
constexpr std::uint32_t kViewNoRowNumbers = 0x00400000;
constexpr std::uint32_t kViewNoTopBar = 0x00800000;
constexpr std::uint32_t kViewNoGridlines = 0x01000000;
constexpr std::uint32_t kViewChangedByUser = 0x10000000;
constexpr std::uint32_t kViewMarkIndexes = 0x20000000;
constexpr std::uint32_t kViewNoHeadings = 0x40000000;
constexpr std::uint32_t kViewWholeRows = 0x80000000;
/// Those that the user chooses.
constexpr std::uint32_t kViewTableOptions =
    kViewNoRowNumbers | kViewNoTopBar | kViewNoGridlines | kViewMarkIndexes | kViewWholeRows;

/// The codes of the host's status callback. A host without one is shown the first kind only.
enum TableStatusText { kPositionText = 5001, kCountText = 5002, kQueryText = 5003 };

/// A window property: the parser is loading, and the display stays out of its way.
constexpr char kTableLoadingProperty[] = "f";

/// As VWRREQUEST::firstValue: nobody can be asked, so take the first table that has records, and leave the
/// user's saved state alone.
constexpr std::intptr_t kTableUnattended = 1;

constexpr int kHeadingRow = -1;

struct CellAddress {
    int row = 0;
    int column = 0;

    bool operator==(const CellAddress&) const = default;
};

/// Both corners belong to it.
struct CellRange {
    CellAddress first;
    CellAddress last;

    bool contains(CellAddress cell) const {
        return cell.row >= first.row && cell.row <= last.row && cell.column >= first.column &&
               cell.column <= last.column;
    }
};

struct SSROWRUN {
    std::uint32_t first = 0;  ///< if beyond row 1, it comes back as the row before the gap
    std::uint32_t count = 0;
};

/// What the display asks of the source's callback, which answers 0 when it has done it.
enum class SourceRequest : std::uint16_t {
    kSort = 1,
    kRefresh = 2,
    kDeleteRow = 4,
    kHostRequest = 8,
    kBeforeReload = 16,
};
constexpr LRESULT kSourceCannotDelete = 53;
constexpr LRESULT kSourceBusy = 57;
using SourceCallback = LRESULT (*)(void* handle, std::uint32_t value, std::uint16_t request);

enum class SourceType : std::uint32_t { kNone, kScaleLayer, kFrameworkDatabase };
/// Of a selection and of a search alike.
enum class TableScope { kDocument, kColumn, kRow };
enum class CellAlignment { kLeft, kCentre, kRight };

struct SSTABLE;

/// The display's state. The source sets the widths, and restores the position from a saved state.
struct SSDISP {
    SSTABLE* table = nullptr;
    std::vector<int> widths;
    bool widthsInCharacters = true;  ///< else in pixels
    bool wantsFieldWidths = false;   ///< the next load ignores saved widths
    SourceCallback sourceCallback = nullptr;
    std::uint32_t defaultViewFlags = 0;
    std::optional<std::uint32_t> chosenSort;  ///< a sort value, which wins over the source's

    /// What the source allows and is doing.
    bool sortsByAnyColumn = false;  ///< else only by those whose heading begins with "*"
    bool isReading = false;
    bool mayDeleteRows = false;
    bool hidesCount = false;
    bool hasNoTopBarOption = false;

    CellAddress topLeft;
    int lastVisibleRow = 0;
    CellAddress current;
    CellAddress anchor;
    CellAddress end;
    TableScope scope = TableScope::kDocument;
    bool isEverythingSelected = false;

    bool showsColumnLetters = false;
    std::string searchText;
    bool matchesCase = false;

    Font cellFont;
    Font headingFont;
    /// By a cell's colour index; nothing means the window's text colour.
    std::array<std::optional<Color>, 5> colors;
};

/// A picture that lies over some cells, and the object or the link that it may stand for.
struct SSEMBED {
    CellRange range;
    Bitmap bitmap;
    Metafile metafile;  ///< serves when there is no bitmap
    Size size;          ///< in pixels; a metafile that transfers blocks is measured
    Point offset;       ///< from the first cell's corner, in pixels times the row height

    std::string className;
    std::string extension;  ///< of the embedded data, with its dot; empty to go by the class
    std::string linkedFile;
    std::string item;

    /// The display sets these when it opens the object; the parser does away with both.
    std::string temporaryFile;
    HWND window = 0;
};

/// A request for cells, and each cell of the answer.
struct SSCELL {
    /// A paint request names the top left cell.
    CellAddress address;
    /// A heading request brings the column's letters.
    std::string text;
    CellAlignment alignment = CellAlignment::kLeft;
    bool isNumeric = false;
    bool isGrey = false;
    bool repeatsText = false;  ///< across the cell
    int colorIndex = 0;
    /// The object that covers the cell, and the parser's SSGETEMBED, which writes its data to a file.
    SSEMBED* object = nullptr;
    int (*getEmbed)(HWND viewer, SSCELL* cell, SSDISP* display, const char* path) = nullptr;
    /// Where the text goes; it takes in empty neighbours if the text needs them.
    Rect rect;

    /// Null asks for the one cell. Otherwise the parser hands `displayCell` every cell that meets
    /// `paintArea`.
    HDC canvas = nullptr;
    Rect paintArea;
    Point origin;  ///< of the top left cell
    int rowHeight = 0;
    int (*displayCell)(HWND viewer, SSCELL* cell, SSDISP* display) = nullptr;
};

/// Takes the size of a cell's object from the last block that its metafile transfers, if there is one.
inline void measureMetafile(SSEMBED& object) {
    object.size = object.metafile.lastBlockSize().value_or(object.size);
}

/// The room between a cell's edges and its text.
constexpr int kCellPadding = 3;

/// The parser makes it at the first load. Whoever may be interrupted by a dialog holds a share of it.
struct SSTABLE : std::enable_shared_from_this<SSTABLE> {
    HWND parser = 0;
    HWND viewer = 0;
    VWRFILEINFO* fileInfo = nullptr;
    void* sourceHandle = nullptr;  ///< null unless the table is loaded
    void* sourceRecord = nullptr;  ///< the source's own
    /// Else a file that is read at the load, whose columns go by their letters.
    bool isDatabase = true;
    FileInfo fileAtLoad;  ///< unless it is a database
    std::vector<SSEMBED> objects;
    SourceType sourceType = SourceType::kNone;
    ViewerStatus loadResult = viewer::kOk;

    /// These outlast a reload.
    std::uint32_t tableNumber = 0;  ///< 0: none chosen yet
    std::string viewName;
    std::string queryPath;
    QueryConditions conditions;

    std::uint32_t orderIndex = 0;
    std::uint32_t sort = kSortNoColumn;  ///< the sort value in force
    int rowCount = 0;
    int columnCount = 0;
    SSDISP display{this};

    bool hasViewFlag(std::uint32_t flag) const { return (fileInfo->allViewFlags() & flag) != 0; }
    bool hasCells() const { return rowCount > 0 && columnCount > 0; }

    SSEMBED* objectAt(CellAddress cell) {
        const auto found =
            std::ranges::find_if(objects, [&](const SSEMBED& object) { return object.range.contains(cell); });
        return found == objects.end() ? nullptr : &*found;
    }

    /// The nearest cell that exists.
    CellAddress clamped(CellAddress cell) const {
        return {std::max(0, std::min(cell.row, rowCount - 1)),
                std::max(0, std::min(cell.column, columnCount - 1))};
    }

    /// From the anchor to the end, widened by the scope.
    CellRange selection() const {
        const CellAddress a = clamped(display.anchor);
        const CellAddress b = clamped(display.end);
        const bool allRows = display.isEverythingSelected || display.scope == TableScope::kColumn;
        const bool allColumns = display.isEverythingSelected || display.scope == TableScope::kRow ||
                                (display.scope == TableScope::kDocument && hasViewFlag(kViewWholeRows));
        return {{allRows ? 0 : std::min(a.row, b.row), allColumns ? 0 : std::min(a.column, b.column)},
                {allRows ? rowCount - 1 : std::max(a.row, b.row),
                 allColumns ? columnCount - 1 : std::max(a.column, b.column)}};
    }

    /// Only the active document speaks in the host's status window.
    void showStatus(TableStatusText kind, const std::string& text) const {
        const HWND document = GetParent(viewer);
        const auto active = static_cast<HWND>(SendMessage(GetParent(document), WM_MDIGETACTIVE));
        if (!IsWindow(fileInfo->statusWindow) || (active != 0 && active != document && !IsIconic(active)))
            return;
        if (fileInfo->statusProc)
            fileInfo->statusProc(fileInfo->statusWindow, viewer, text.c_str(), kind);
        else if (kind == kPositionText)
            SendMessage(fileInfo->statusWindow, WM_SETTEXT, 0, toParam(text.c_str()));
    }
};

/// The data block of a VWRREQUEST for VELSCAL7. What it points to is read while the request is answered.
struct SCALVIEW {
    std::uint16_t size = sizeof(SCALVIEW);
    std::array<char, 4> tag = {'S', 'C', 'A', 'L'};
    ATOM viewName = 0;  ///< see tefscal/table_calls.h; the parser deletes it
    std::uint32_t viewNumber = 0;
    const char* queryPath = nullptr;
    const QUERYCOND* conditions = nullptr;
    std::uint16_t conditionCount = 0;
};

namespace viewer {

/// Where in VWRFILEINFO::pairData the parser keeps its SSTABLE.
constexpr std::size_t kTableSlot = 2;

inline SSTABLE* tableRecordOf(HWND viewer) {
    const VWRFILEINFO* fileInfo = VWRFILEINFOGETNEW(viewer, kFileInfoSize);
    return fileInfo ? static_cast<SSTABLE*>(fileInfo->pairData[kTableSlot]) : nullptr;
}

}  // namespace viewer
}  // namespace tamrel
