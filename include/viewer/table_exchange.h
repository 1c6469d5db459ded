#pragma once

// What the engine's Fields, Query and Sort commands pass between a table display and the scale layer.

#include <cstddef>
#include <cstdint>

#include "window/types.h"

namespace tamrel {

struct QUERYCOND;

/// The answer to VWM_GETTABLEINFO. The scale layer's handle derives from it.
struct VWRTABLEINFO {
    static constexpr std::uint8_t kHasFieldList = 0x01;

    const char* fieldList = nullptr;
    std::uint16_t columnCount = 0;
    std::uint16_t sortsByAnyColumn = 0;  ///< not 0: a column number beyond the count is valid too
    std::uint8_t flags = 0;
};

/// The room for a field list or a query's name, with its terminator.
constexpr std::size_t kTableTextSize = 1024;

/// Of VWM_GETQUERY and VWM_SETQUERY. The engine owns the text and frees the conditions.
struct VWRQUERY {
    char* text = nullptr;             ///< kTableTextSize bytes
    QUERYCOND* conditions = nullptr;  ///< from VWR_MEMALLOC
    std::uint16_t count = 0;
};

/// The dialogs that the engine looks up in TEFSCAL7, if that is loaded. Each answers 0 when it was confirmed.
/// TSFieldSelectDlg; `fields` has kTableTextSize bytes.
using FieldSelectProc = int (*)(HWND viewer, VWRTABLEINFO* table, char* fields);
/// TSQuerySelectDlgEx; it may replace the conditions, with VWR_MEMFREE and VWR_MEMALLOC.
using QuerySelectProc = int (*)(HWND viewer, VWRTABLEINFO* table, char* text, QUERYCOND** conditions,
                                std::uint16_t* count);
/// TSSortSelectDlg.
using SortSelectProc = int (*)(HWND viewer, VWRTABLEINFO* table, int* column, bool* descending);

}  // namespace tamrel
