#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "base/status.h"
#include "tablewnd/table_window.h"
#include "tconapi/console.h"
#include "window/window.h"

namespace tamrel {

/// A document of the console that is filled by a table window. A module derives its window from it:
///
///     RegisterClass({.name = "BookWindow", .procedure = TCon_DefMDIChildProc, .icon = Icon::Table});
///     TableDocument::open(std::make_unique<BookWindow>(), "BookWindow", "Books", {.database = path});
///
/// hosts/console/tests/fixtures/book_module.cpp is a whole module.
class TAMREL_API TableDocument : public Window {
public:
    /// The commands that the console's messages are turned into; 0 for one that the window lacks.
    struct Commands {
        int refresh = 0;
        int add = 0;
        int modify = 0;  ///< Also a double click, while its button, if it has one, is enabled.
        int remove = 0;
        int fields = 0;
        int query = 0;
    };

    /// Makes the window, which then owns the document, and fills it. A failure leaves no window.
    static Result<HWND> open(std::unique_ptr<TableDocument> document, std::string_view className,
                             std::string_view title, ViewDescription view, UINT flags = kDocumentShown);

    TableWindow table() const { return TableWindow(GetDlgItem(handle(), tableId_)); }
    /// The database itself, also when the window was opened on a table view file.
    std::string databasePath() const;

protected:
    TableDocument(int tableId, std::vector<TableButton> buttons, Commands commands)
        : tableId_(tableId), buttons_(std::move(buttons)), commands_(commands) {}

    /// The rows or the selection have changed.
    virtual void updateButtons() {}
    /// The answer to TNL_WM_GETSTATE.
    virtual LRESULT state(WPARAM /*kind*/) const { return 0; }

    /// Carries out the refresh and fields commands and hears the table. An override ends by calling it.
    bool onCommand(int id, int code) override;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int commandFor(UINT message) const;
    void onTableNotification(int code);

    int tableId_;
    std::vector<TableButton> buttons_;
    Commands commands_;
};

}  // namespace tamrel
