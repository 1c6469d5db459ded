#pragma once

// The messages with which the console drives a module's document windows. A window hands what it does not
// answer to TCon_DefMDIChildProc.

#include <cstddef>

#include "base/text.h"
#include "window/types.h"

namespace tamrel {

enum TnlDocumentMessage : UINT {
    TNL_WM_GETROWCOUNT = 3025,
    TNL_WM_GETROWOBJECT = 3026,  ///< wParam: the row; lParam: TSO_OBJECT. Answers its size, or 0.
    TNL_WM_NEWQUERY = 3027,
    TNL_WM_GETSTATE = 3029,  ///< wParam: a TnlStateKind. Answers the flags of that kind.
    TNL_WM_GETTITLE = 3030,  ///< lParam: kTnlTitleSize characters. Answers the length.
    TNL_WM_INITMENU = 3031,  ///< wParam: the console's menu, whose items the window may enable.
    TNL_WM_GETMENU = 3032,   ///< lParam: TNL_DOCUMENTMENU. Answers 1 if it has one.
    TNL_WM_SAVEAS = 3034,
    TNL_WM_REFRESH = 3041,
    TNL_WM_ADD = 3042,
    TNL_WM_MODIFY = 3043,
    TNL_WM_DELETE = 3044,
    TNL_WM_FIELDS = 3045,
    TNL_WM_QUERY = 3046,
    TNL_WM_ROWSREAD = 3047,  ///< The window's table has all its rows.
    TNL_WM_DATACHANGED = 3049,
    TNL_WM_GETMENUHELP = 3050,    ///< As TNL_CMD_HELP.
    TNL_WM_GETHELPFILE = 3051,    ///< As TNL_CMD_GETHELPFILE.
    TNL_WM_MODULECHANGED = 3053,  ///< wParam: the id of the module whose data has changed.
    TNL_WM_SETHELPCONTEXT = 3054,
    /// wParam: a dialog; lParam: the id of its control to fill, and in the high word the id for the table.
    TNL_WM_CREATESELECTLIST = 3056,
};

enum TnlStateKind : WPARAM { kTnlFileState, kTnlEditState, kTnlViewState };

// What the window can do at present. The console has no commands for the other bits.
constexpr LRESULT kTnlCanSaveAs = 0x01;  // kTnlFileState
constexpr LRESULT kTnlCanOutput = 0x0C;
constexpr LRESULT kTnlCanAdd = 0x02;  // kTnlEditState
constexpr LRESULT kTnlCanModify = 0x04;
constexpr LRESULT kTnlCanDelete = 0x08;
constexpr LRESULT kTnlCanChooseView = 0x02;  // kTnlViewState: fields and query
constexpr LRESULT kTnlCanRefresh = 0x08;
constexpr LRESULT kTnlCanViewSelection = 0x20;
constexpr LRESULT kTnlCanViewAnything = 0x2B;

constexpr std::size_t kTnlTitleSize = 64;

/// In the console's menu, and in a TNL_MENUHELP list, the commands of a document's menu are so much higher.
/// The window gets them as WM_COMMAND under their own numbers.
constexpr int kTnlDocumentCommandBase = 2000;

struct TNL_DOCUMENTMENU {
    HMENU menu = 0;  ///< Stays the module's.
    FixedText<65> title;
};

}  // namespace tamrel
