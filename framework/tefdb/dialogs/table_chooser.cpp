#include "dialogs/table_list.h"
#include "table_object.h"
#include "tefdb/tefdb.h"
#include "window/dialog.h"

namespace tamrel {
namespace {

using namespace ui;

constexpr int kTableList = 3001;

// clang-format off
const DialogTemplate kTablesDialog{"Tables", Column{
    Label{"Select a table:"},
    ListBox{kTableList}.sorted().lines(10).width(36),
    Buttons{Ok{}, Cancel{}, Help{}}}};
// clang-format on

class TableChooser : public Dialog {
public:
    explicit TableChooser(CLTEFDB& database) : Dialog(kTablesDialog), database_(database) {}

private:
    void onInit() override {
        setTitle(tefdb::tablesTitle(database_.handle().lpszDBFile));
        SCHMENUMTBLS(handle(), &database_.handle(), SCHMENUMTBLPROC, nullptr);
        enable(IDOK, list(kTableList).select(0));
    }

    void onOk() override {
        const std::optional<LPARAM> number = list(kTableList).selectedData();
        if (!number) return;
        database_.showTable({static_cast<std::uint32_t>(*number), list(kTableList).selectedText()});
        end(IDOK);
    }

    void onDoubleClick(int) override { onOk(); }

    CLTEFDB& database_;
};

}  // namespace

int SCHMENUMTBLPROC(HWND window, TEFDB* handle, void*) {
    return tefdb::addTableTo(window, kTableList, handle);
}

int SCHMTABLESELECT(HWND owner, TEFDB* handle) {
    CLTEFDB* object = CLTEFDB::enter(handle);
    return object && TableChooser(*object).run(owner) == IDOK;
}

}  // namespace tamrel
