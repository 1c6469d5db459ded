// Choosing the fields, the query and the order of a table, in the scale layer's dialogs.

#include <type_traits>

#include "base/module.h"
#include "base/text.h"
#include "commands.h"
#include "viewer/plugin.h"
#include "viewer/table_exchange.h"

namespace tamrel::viewer {
namespace {

// Takes the layer only if it is already loaded and never loads it. Null makes the command that
// asked do nothing.
template <class Procedure>
Procedure scaleDialog(std::string_view name) {
    const std::optional<Module> scaleLayer = Module::findLoaded("TEFSCAL7");
    return scaleLayer ? scaleLayer->find<std::remove_pointer_t<Procedure>>(name) : nullptr;
}

/// Only a table that the scale layer's parser shows is the scale layer's: another parser's handle is not one
/// of its tables. That parser says so by offering the choice.
VWRTABLEINFO* tableOf(HWND viewer, std::uint32_t offer) {
    if (!(static_cast<std::uint32_t>(SendMessage(viewer, VWM_GETVIEWFLAGS)) & offer)) return nullptr;
    return fromParam<VWRTABLEINFO>(SendMessage(viewer, VWM_GETTABLEINFO));
}

}  // namespace

void selectFields(HWND viewer) {
    const auto dialog = scaleDialog<FieldSelectProc>("TSFieldSelectDlg");
    VWRTABLEINFO* table = dialog ? tableOf(viewer, kViewOffersFields) : nullptr;
    if (!table) return;

    char fields[kTableTextSize] = {};
    // Without the flag the dialog starts with an empty text, whatever fieldList holds.
    if (table->flags & VWRTABLEINFO::kHasFieldList) storeTextCut(fields, textOf(table->fieldList));
    // The dialog returns 0 when the choice is accepted. The view may have changed while it was
    // open, so the table is asked for again and the earlier pointer is not used.
    if (dialog(viewer, table, fields) != 0 || !(table = tableOf(viewer, kViewOffersFields))) return;
    table->flags |= VWRTABLEINFO::kHasFieldList;
    // The atom passes to the receiver, which has to delete it; nothing here does.
    SendMessage(viewer, VWM_SETFIELDS, GlobalAddAtom(fieldText(fields)));
}

void selectQuery(HWND viewer) {
    const auto dialog = scaleDialog<QuerySelectProc>("TSQuerySelectDlgEx");
    VWRTABLEINFO* table = dialog ? tableOf(viewer, kViewOffersQuery) : nullptr;
    if (!table) return;

    char text[kTableTextSize] = {};
    // The query points at the text buffer, so what the dialog writes into text is what
    // VWM_SETQUERY passes on.
    VWRQUERY query{text};
    SendMessage(viewer, VWM_GETQUERY, 0, toParam(&query));
    if (dialog(viewer, table, text, &query.conditions, &query.count) == 0)
        SendMessage(viewer, VWM_SETQUERY, 0, toParam(&query));
    // Reached whether the dialog was accepted or not. The message has been handled by then, so a
    // receiver that keeps the conditions needs its own copy.
    VWR_MEMFREE(query.conditions);
}

void selectSort(HWND viewer) {
    const auto dialog = scaleDialog<SortSelectProc>("TSSortSelectDlg");
    VWRTABLEINFO* table = dialog ? tableOf(viewer, kViewOffersQuery) : nullptr;
    if (!table) return;

    const auto current = static_cast<std::uint32_t>(SendMessage(viewer, VWM_GETSORT));
    // The column count, one past the last column, tells the dialog that the table has no sort
    // column.
    int column = current & kSortNoColumn ? table->columnCount : LOWORD(current);
    bool descending = current & kSortDescending;
    if (dialog(viewer, table, &column, &descending) != 0 || !(table = tableOf(viewer, kViewOffersQuery)))
        return;

    // With three columns, a returned 3 means no column, unless the table sorts by any column.
    const bool isColumn = column >= 0 && (table->sortsByAnyColumn || column < table->columnCount);
    const std::uint32_t sort = isColumn ? static_cast<std::uint32_t>(column) : kSortNoColumn;
    SendMessage(viewer, VWM_SETSORT, 0, sort | (descending ? kSortDescending : 0));
}

}  // namespace tamrel::viewer
