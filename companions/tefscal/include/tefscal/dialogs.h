#pragma once

// The dialogs in which the user arranges a view. Each answers nothing when it is cancelled, and leaves the
// view as it is.

#include <optional>
#include <vector>

#include "base/export.h"
#include "tefscal/view.h"
#include "window/types.h"

namespace tamrel {

/// "Fields": the new columns, at least one.
TAMREL_API std::optional<std::vector<std::size_t>> TScal_SelectFields(HWND owner, const TSCAL& view);

enum FieldsDialogControl {
    kAvailableFieldsList = 101,
    kChosenFieldsList,
    kAddFieldButton,
    kRemoveFieldButton,
    kMoveFieldUpButton,
    kMoveFieldDownButton,
};

/// The filter editor on the view's fields, starting from its filter: the description of the same view
/// under the new filter, to open another window with.
TAMREL_API std::optional<ViewDescription> TScal_GetViewState(HWND owner, const TSCAL& view);

}  // namespace tamrel
