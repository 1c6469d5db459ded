#pragma once

// The table window of the control kit: a view of the scale layer as a list with a row of buttons. A click on
// a heading sorts. The selection is always one unbroken range of rows. The first rows show at once, and the
// rest are read while the program is idle.
//
// The parent gets the buttons' WM_COMMANDs, and the notifications below under the table window's own id.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/export.h"
#include "base/status.h"
#include "tefscal/view.h"
#include "window/types.h"

namespace tamrel {

constexpr const char* kTableWindowClass = "TGTableWindow:7:WIN";

enum TableNotification {
    kTableSelectionChanged = 1,  ///< Also when the rows were read anew.
    kTableRowOpened = 2,         ///< A double click, or Enter.
    kTableRowsRead = 3,          ///< The last row has arrived.
};

struct TableButton {
    int id = 0;
    std::string label;
};

struct RowRange {
    std::size_t first = 0;
    std::size_t count = 0;

    bool operator==(const RowRange&) const = default;
};

/// Makes a table window that fills its parent; 0 on failure.
TAMREL_API HWND Gui_TableWndCreate(HWND parent, int id, const std::vector<TableButton>& buttons = {});
/// Shows a view, filtered or not, with its first row selected.
TAMREL_API Status Gui_TableWndFill(HWND table, ViewDescription description);

/// A typed view of a table window's handle. On any other handle it reads as empty and changes nothing.
class TAMREL_API TableWindow {
public:
    explicit TableWindow(HWND window) : window_(window) {}

    HWND handle() const { return window_; }
    /// Null until the window is filled.
    TSCAL* view() const;

    /// The rows that have arrived.
    std::size_t rowCount() const;
    bool isReading() const;
    /// For a caller that must act on every row.
    void finishReading() const;
    /// Reads the rows again. The selection stays on its first record, or at its place if that has gone.
    void reload() const;

    RowRange selection() const;
    std::optional<std::size_t> currentRow() const;
    void select(RowRange rows) const;
    std::optional<RecordAddress> currentRecord() const;
    std::vector<RecordAddress> selectedRecords() const;

    /// Runs the "Fields" dialog and applies the choice.
    void chooseFields() const;
    void enableButton(int id, bool enable) const;

    /// Where a row's cell, or with no row a column's heading, lies in the client area.
    Rect cellRect(std::optional<std::size_t> row, std::size_t column) const;

private:
    HWND window_;
};

}  // namespace tamrel
