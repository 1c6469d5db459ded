// The dialogs that the viewer asks for. Each works on copies, for the view may be closed behind it.

#include <algorithm>

#include "base/text.h"
#include "tefscal/dialogs.h"
#include "tefscal/table_calls.h"
#include "viewer/file_services.h"
#include "window/dialog.h"

namespace tamrel {
namespace {

using namespace ui;

// Zero is the confirmed case, so these results must not be tested as truth values.
constexpr int kConfirmed = 0;
constexpr int kNotConfirmed = 1;

// clang-format off
const DialogTemplate kViewsDialog{"Views", Column{
    Label{"&Select a view:"},
    ListBox{kChoiceList}.lines(10).width(36),
    Buttons{Ok{}, Cancel{}}}};

const DialogTemplate kSortDialog{"Sort", Column{
    Label{"&Sort by:"},
    ListBox{kChoiceList}.lines(10).width(36),
    CheckBox{kDescendingCheck, "&Descending"},
    Buttons{Ok{}, Cancel{}}}};
// clang-format on

/// One line of a list, and the direction if the template has a box for it.
class ChoiceDialog : public Dialog {
public:
    ChoiceDialog(const DialogTemplate& layout, std::vector<std::string> lines)
        : Dialog(layout), lines_(std::move(lines)) {}

    // Both are set before run() as the initial state and read after it. The choice is an index
    // into the lines, to be used only if run() gave IDOK.
    int choice = 0;
    bool descending = false;

private:
    void onInit() override {
        for (const std::string& line : lines_) list(kChoiceList).add(line);
        // OK is enabled only if the initial line could be selected.
        enable(IDOK, list(kChoiceList).select(choice));
        setChecked(kDescendingCheck, descending);
    }
    void onOk() override {
        choice = list(kChoiceList).selection();
        descending = isChecked(kDescendingCheck);
        // Without a selection the dialog ends as cancelled, so kNone does not reach a caller as an
        // index. A double click takes the same way.
        end(choice == ListControl::kNone ? IDCANCEL : IDOK);
    }
    void onDoubleClick(int) override { onOk(); }

    std::vector<std::string> lines_;
};

// The same fields, columns and filter, without any rows.
std::unique_ptr<TSCAL> copyOfView(const VWRTABLEINFO* table) {
    // The cast is unchecked: a table passed in must be a ScaleTable, or null.
    const TSCAL* view = table ? static_cast<const ScaleTable*>(table)->view() : nullptr;
    if (!view) return nullptr;
    // Opening from the description gives the copy a source of its own. A failure becomes null,
    // which the callers treat like a cancelled dialog.
    Result<std::unique_ptr<TSCAL>> copy = TSCAL::open(view->description());
    return copy ? std::move(*copy) : nullptr;
}

}  // namespace

// The labels are in the order of the views, so the chosen line indexes both. The table must not be
// null.
std::optional<std::string> TScal_SelectView(HWND owner, const ScaleTable* table) {
    const std::vector<ScaleViewName> views = table->views();
    std::vector<std::string> labels;
    for (const ScaleViewName& view : views) labels.push_back(view.label);
    ChoiceDialog dialog(kViewsDialog, labels);
    return dialog.run(owner) == IDOK ? std::optional(views[dialog.choice].name) : std::nullopt;
}

// The caller's buffer must have room for kTableTextSize characters. It is given the name of a view
// made of the chosen columns.
int TSFIELDSELECTDLG(HWND viewer, VWRTABLEINFO* table, char* fields) {
    const std::unique_ptr<TSCAL> view = copyOfView(table);
    const auto columns = view && fields ? TScal_SelectFields(viewer, *view) : std::nullopt;
    if (!columns) return kNotConfirmed;
    // Text that does not fit is reported and not cut, since a shortened field list would stand for
    // another choice.
    if (storeText({fields, kTableTextSize}, TScal_ViewName(*view, *columns))) return kConfirmed;
    MessageBox(viewer, "So many fields cannot be chosen at once.", "Fields", MB_OK | MB_ICONEXCLAMATION);
    return kNotConfirmed;
}

// Replaces the caller's block of conditions. The old block must be one that VWR_MEMFREE accepts,
// and the new one belongs to the caller.
int TSQUERYSELECTDLGEX(HWND viewer, VWRTABLEINFO* table, char* text, QUERYCOND** conditions,
                       std::uint16_t* count) {
    const std::unique_ptr<TSCAL> view = copyOfView(table);
    const auto chosen =
        view && text && conditions && count ? TScal_GetViewState(viewer, *view) : std::nullopt;
    if (!chosen) return kNotConfirmed;

    const QueryConditions& wanted = chosen->filter.conditions;
    auto* block = static_cast<QUERYCOND*>(VWR_MEMALLOC(wanted.size() * sizeof(QUERYCOND)));
    // A filter without conditions asks for zero bytes, for which null is a valid answer; it is a
    // failure only if there was something to store.
    if (!block && !wanted.empty()) return kNotConfirmed;
    std::ranges::copy(wanted, block);
    // The old block is freed only after the new one is filled, so a failed allocation leaves the
    // caller's conditions intact.
    VWR_MEMFREE(std::exchange(*conditions, block));
    *count = static_cast<std::uint16_t>(wanted.size());
    storeTextCut({text, kTableTextSize}, chosen->filter.name);
    return kConfirmed;
}

int TSSORTSELECTDLG(HWND viewer, VWRTABLEINFO* table, int* column, bool* descending) {
    if (!table || !column || !descending) return kNotConfirmed;
    std::vector<std::string> labels;
    // The number of labels so far is also the next field's index; the loop ends at the first index
    // without a field.
    while (const ScaleField* field = TScal_GetFieldInfo(static_cast<ScaleTable*>(table), labels.size()))
        labels.push_back(field->label);
    // It stands behind the fields, so with three fields the caller gets column 3 for no sorting.
    labels.push_back("(None)");

    ChoiceDialog dialog(kSortDialog, labels);
    dialog.choice = std::clamp<int>(*column, 0, table->columnCount);
    dialog.descending = *descending;
    // From here on only the two results are written, not the table used. On cancel both keep their
    // values.
    if (dialog.run(viewer) != IDOK) return kNotConfirmed;
    *column = dialog.choice;
    *descending = dialog.descending;
    return kConfirmed;
}

}  // namespace tamrel
