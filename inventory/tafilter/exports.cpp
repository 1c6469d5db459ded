/*
 * Opens the filter editor for callers, once with C++ types and once with raw pointers and status
 * codes. QUERYEDIT wraps the caller's catalog and name buffer and passes them to editFilter. The
 * dialog works on copies, so the caller's conditions and name change only after OK.
 */
#include <optional>

#include "base/text.h"
#include "filter_editor.h"
#include "module_catalog.h"
#include "tafilter/tafilter.h"

namespace tamrel {

bool editFilter(HWND owner, const FieldCatalog& catalog, QueryConditions& conditions, std::string& name,
                std::uint16_t helpContext) {
    tafilter::FilterEditor editor(catalog, {conditions, name}, helpContext);
    if (editor.run(owner) != IDOK) return false;
    conditions = editor.filter().conditions;
    name = editor.filter().name;
    return true;
}

int QUERYEDIT(HWND owner, const Module* catalog, QueryConditions* conditions, char* name,
              std::uint32_t catalogTag, std::uint16_t catalogVersion, std::uint16_t helpContext) {
    // A missing argument and a cancelled dialog both give -1; 0 means that the filter was
    // accepted.
    if (!catalog || !conditions || !name) return -1;
    // The caller's buffer must hold kQueryNameSize characters. A longer new name is cut to fit.
    const std::span nameBuffer(name, kQueryNameSize);
    std::string newName(fieldText(nameBuffer));
    const tafilter::ModuleCatalog fields(*catalog, catalogTag, catalogVersion);
    if (!editFilter(owner, fields, *conditions, newName, helpContext)) return -1;
    storeTextCut(nameBuffer, newName);
    return 0;
}

LRESULT QUERYDISPLAYPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return ProcedureDialog::dispatch<tafilter::FilterEditor>(dialog, message, wParam, lParam);
}

const Module* QUERYLIBINSTANCE() {
    // Looked up on the first call only; later calls repeat that result, even if it was null.
    static const std::optional<Module> self = Module::findLoaded("TAFILTER");
    return self ? &*self : nullptr;
}

}  // namespace tamrel
