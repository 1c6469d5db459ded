// The list of workstations inside another module's dialog for choosing network objects.

#include "base/path.h"
#include "inventory_window.h"
#include "tconapi/console.h"
#include "window/atoms.h"

namespace tamrel::tinv {
namespace {

/// An atom: the one site whose workstations the dialog wants.
constexpr const char* kSiteProperty = "TSODialogSiteString";

// A connector ties a condition to the one before it, so the former first condition gets the AND.
// With A OR B the result is site AND (A OR B).
void restrictToSite(QueryConditions& conditions, std::string_view site) {
    if (!conditions.empty()) conditions.front().connector = kQueryAnd;
    // Without the parentheses the AND could bind to A alone and let rows of other sites in through
    // B.
    if (conditions.size() > 1) {
        ++conditions.front().opens;
        ++conditions.back().closes;
    }
    // The site is taken to be the first field of the first category, so this depends on the order
    // of both lists.
    const std::string category = DtInv_EnumCategories().front();
    const FieldName siteField{replaceAll(DtInv_EnumFields(category).front(), " ", "_"),
                              replaceAll(category, " ", "_")};
    conditions.insert(conditions.begin(), makeCondition(siteField, kQueryEqual, site));
}

}  // namespace

HWND createSelectList(const TSCAL& view, HWND dialog, int placeId, int tableId) {
    ViewDescription description = view.description();
    description.fieldFile = joinPath(TCon_GetProgramDir(), "NetSel.fld");
    if (const auto site = static_cast<ATOM>(GetProp(dialog, kSiteProperty)))
        restrictToSite(description.filter.conditions, GlobalGetAtomName(site));

    const HWND table = Gui_TableWndCreate(GetDlgItem(dialog, placeId), tableId);
    if (Gui_TableWndFill(table, std::move(description)).ok()) return table;
    // The caller gets a filled table or 0, never an empty window left in the dialog.
    DestroyWindow(table);
    return 0;
}

}  // namespace tamrel::tinv
