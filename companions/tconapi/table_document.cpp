/*
 * Sets up an MDI child window holding a table and ties it to the document that serves it. From
 * then on requests reach the document as window messages: those that name a command are turned
 * into the document's own command numbers and sent back through WM_COMMAND, so menus, buttons and
 * the console end in the same handler. Notifications of the table arrive there too and refresh the
 * buttons.
 */
#include "tconapi/table_document.h"

namespace tamrel {

Result<HWND> TableDocument::open(std::unique_ptr<TableDocument> document, std::string_view className,
                                 std::string_view title, ViewDescription view, UINT flags) {
    const HWND window = TCon_CreateMDIChild(className, title, flags);
    // The ID and the buttons are read here because the next step moves the document away.
    const HWND table = window ? Gui_TableWndCreate(window, document->tableId_, document->buttons_) : 0;
    attach(window, std::move(document));
    if (const Status filled = Gui_TableWndFill(table, std::move(view)); !filled.ok()) {
        // The caller gets either a filled window or the status, not an empty window left on the
        // screen.
        DestroyWindow(window);
        return filled;
    }
    if (flags & kDocumentShown) SetFocus(table);
    return window;
}

std::string TableDocument::databasePath() const {
    const TSCAL* const view = table().view();
    return view ? view->databasePath() : "";
}

bool TableDocument::onCommand(int id, int code) {
    // A command number of 0 means that the document lacks the command, so 0 must not reach the
    // comparisons below, where it would match such an entry.
    if (id == 0) return false;
    if (id == tableId_)
        onTableNotification(code);
    else if (id == commands_.refresh)
        table().reload();
    else if (id == commands_.fields)
        table().chooseFields();
    return false;  // The default procedure then tells the console that the state may have changed.
}

void TableDocument::onTableNotification(int code) {
    if (code == kTableRowOpened) {
        const HWND button = GetDlgItem(table().handle(), commands_.modify);
        // Opening a row runs the modify command. A disabled button blocks it, but a document
        // without that button still allows it.
        if (commands_.modify && (!button || IsWindowEnabled(button)))
            SendMessage(handle(), WM_COMMAND, commands_.modify);
        return;
    }
    updateButtons();
    if (code == kTableRowsRead) SendMessage(handle(), TNL_WM_ROWSREAD);
}

int TableDocument::commandFor(UINT message) const {
    switch (message) {
    case TNL_WM_REFRESH: return commands_.refresh;
    case TNL_WM_ADD: return commands_.add;
    case TNL_WM_MODIFY: return commands_.modify;
    case TNL_WM_DELETE: return commands_.remove;
    case TNL_WM_FIELDS: return commands_.fields;
    case TNL_WM_QUERY: return commands_.query;
    default: return 0;
    }
}

LRESULT TableDocument::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message whose command the document lacks also gives 0 and goes on to the switch below.
    if (const int command = commandFor(message)) {
        SendMessage(handle(), WM_COMMAND, command);
        return 1;
    }
    switch (message) {
    case WM_SETFOCUS: SetFocus(table().handle()); return 0;
    case TNL_WM_GETSTATE: return state(wParam);
    // Rows may still be arriving, so reading is completed first; otherwise the count would cover
    // just those read so far.
    case TNL_WM_GETROWCOUNT: table().finishReading(); return static_cast<LRESULT>(table().rowCount());
    default: return Window::onMessage(message, wParam, lParam);
    }
}

}  // namespace tamrel
