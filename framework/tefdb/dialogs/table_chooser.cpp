/*
 * Lets the user pick one table of a database in a dialog with two layouts, one of which also asks
 * for the file's name. Both entry points go through choose, which runs a TableChooser. Filling the
 * list makes SCHMENUMTBLS call SCHMENUMTBLPROC, which adds rows that carry the table's number as
 * their data. OK hands that number and the row's text to the database object.
 */
#include "dialogs/table_list.h"
#include "table_object.h"
#include "tefdb/tefdb.h"
#include "window/procedure_dialog.h"

namespace tamrel {
namespace {

using namespace ui;

enum : int { kTableList = 3001, kNameEdit = 4001 };

constexpr tefdb::LastFile kLastFile{"TableSelection", "c:\\veldb\\veldb.dat"};

// clang-format off
const DialogTemplate kTablesDialog{"Tables", Column{
    Label{"Select a table:"},
    ListBox{kTableList}.sorted().lines(10).width(36),
    Buttons{Ok{}, Cancel{}, Help{}}}};

const DialogTemplate kNameAndTablesDialog{"Open Veltrano Database", Column{
    Label{"Name:"},
    Edit{kNameEdit}.limit(kTdbPathSize - 1),
    Label{"Tables:"},
    ListBox{kTableList}.sorted().lines(10).width(36),
    Buttons{Ok{}, Cancel{}, Help{}}}};
// clang-format on

class TableChooser : public ProcedureDialog {
public:
    TableChooser(const DialogTemplate& layout, CLTEFDB& database)
        : ProcedureDialog(layout, SCHMTABLEPROC), database_(database) {}

private:
    // The layouts differ in this control, so its presence tells which one is running.
    bool asksForName() const { return item(kNameEdit) != 0; }
    std::string name() const { return asksForName() ? text(kNameEdit) : database_.handle().lpszDBFile; }

    void onInit() override {
        setTitle(tefdb::tablesTitle(database_.handle().lpszDBFile));
        // The name must be in place before fillList, which lists nothing for an empty name.
        if (asksForName()) setText(kNameEdit, kLastFile.recall());
        fillList();
    }

    void onChange(int id) override {
        if (id == kNameEdit) fillList();
    }

    void fillList() {
        list(kTableList).clear();
        if (!name().empty()) SCHMENUMTBLS(handle(), &database_.handle(), SCHMENUMTBLPROC, nullptr);
        enable(IDOK, list(kTableList).select(0));
    }

    // A double click arrives here as well, so the selection is checked again instead of relying on
    // the button's state.
    void onOk() override {
        const std::optional<LPARAM> number = list(kTableList).selectedData();
        if (!number) return;
        if (asksForName()) {
            // A name that does not fit leaves the dialog open, with neither the setting nor the
            // shown table changed.
            if (!storeText({database_.handle().lpszDBFile, kTdbPathSize}, name()))
                return refuse(kNameEdit, "The name is too long.");
            kLastFile.keep(name());
        }
        database_.showTable({static_cast<std::uint32_t>(*number), list(kTableList).selectedText()});
        end(IDOK);
    }

    void onDoubleClick(int) override { onOk(); }

    CLTEFDB& database_;
};

bool choose(const DialogTemplate& layout, HWND owner, TEFDB* handle) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    // Without an object no dialog appears, and the caller gets the same false as after Cancel.
    return object && TableChooser(layout, *object).run(owner) == IDOK;
}

}  // namespace

LRESULT SCHMTABLEPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return ProcedureDialog::dispatch<TableChooser>(dialog, message, wParam, lParam);
}

int SCHMENUMTBLPROC(HWND window, TEFDB* handle, void*) {
    return tefdb::addTableTo(window, kTableList, handle);
}

int SCHMTABLESELECT(HWND owner, TEFDB* handle) {
    return choose(kTablesDialog, owner, handle);
}

bool chooseNameAndTable(HWND owner, TEFDB* handle) {
    return choose(kNameAndTablesDialog, owner, handle);
}

}  // namespace tamrel
