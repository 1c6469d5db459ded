// TAFILTER: filter definition files (docs/formats/filter.md), their evaluation, and the filter editor.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/export.h"
#include "base/module.h"
#include "querycond/query_condition.h"
#include "window/types.h"

namespace tamrel {

class ItemList;

constexpr std::size_t kMaxQueryConditions = 286;
constexpr std::size_t kQueryNameSize = 33;  ///< With the terminator.

// Loading, saving and editing answer 0, or -1 with the caller's conditions and name as they were.

/// `name`, unless null, receives the file's name without its extension, in upper case. A failure is told to
/// the user, but for a file that holds a header only.
TAMREL_EXPORT int QUERYLOADFILE(const char* path, QueryConditions* conditions, char* name);
/// A failure is told to the user, and leaves the file as it was.
TAMREL_EXPORT int QUERYSAVEFILE(const char* path, const QueryConditions* conditions);

/// Answers nonzero when the condition holds for the record.
using QueryTest = int (*)(const ItemList* record, const char* category, const char* field,
                          std::uint16_t operation, const char* value);

/// Answers 1 when the record passes, as it does without a test or conditions; else 0. See evaluateFilter().
TAMREL_EXPORT int QUERYEVALUATE(QueryTest test, std::uint16_t count, const QUERYCOND* conditions,
                                const ItemList* record);

/// Shows the filter editor, which offers what the module's functions give (see tafilter/catalog_module.h).
/// The tag and version are passed on to it. A help context of 0 means that there is no help.
TAMREL_EXPORT int QUERYEDIT(HWND owner, const Module* catalog, QueryConditions* conditions, char* name,
                            std::uint32_t catalogTag, std::uint16_t catalogVersion,
                            std::uint16_t helpContext);
/// The procedure of that dialog.
TAMREL_EXPORT LRESULT QUERYDISPLAYPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

/// This library.
TAMREL_EXPORT const Module* QUERYLIBINSTANCE();

}  // namespace tamrel
