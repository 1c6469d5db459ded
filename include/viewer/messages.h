#pragma once

// The messages, flag words and menu commands that pass between a host, the viewer engine and its plug-ins.

#include <cstdint>
#include <string_view>

#include "window/types.h"

namespace tamrel {

/// To the viewer window, answered by the engine. The engine deletes the atoms that it is given.
constexpr UINT VWM_VIEWFILE = 1025;      ///< wParam name atom, lParam type atom; or 0 and a VWRREQUEST*
constexpr UINT VWM_GETPARSER = 1039;     ///< answers a new atom of the parser's file name, or 0
constexpr UINT VWM_SETPARSER = 1040;     ///< wParam: atom of a parser's file name
constexpr UINT VWM_SELECTVIEWER = 1042;  ///< runs the "Current View" dialog
constexpr UINT VWM_SETERRORTEXT = 1043;  ///< wParam: atom of a text to show instead of the file
constexpr UINT VWM_GETVIEWFLAGS = 1044;
constexpr UINT VWM_SETVIEWFLAGS = 1045;  ///< lParam: the flags; passed on to the display
constexpr UINT VWM_SETFONT = 1046;    ///< lParam: a Font*, or 0 for the font dialog; then tells the display
constexpr UINT VWM_GETFONT = 1048;    ///< lParam: a Font* to fill, or 0; answers as VWM_GETFONTFLAGS
constexpr UINT VWM_IDLEQUERY = 1049;  ///< lParam: a VWRIDLESLOT*
constexpr UINT VWM_IDLEADD = 1050;
constexpr UINT VWM_IDLEREMOVE = 1051;
constexpr UINT VWM_ERROR = 1229;  ///< wParam: a ViewerStatus, lParam: the sender; also to the parser window

/// To the viewer window, answered by the display.
constexpr UINT VWM_GETCAPS = 1033;
constexpr UINT VWM_GOTO = 1034;
constexpr UINT VWM_FIND = 1035;
constexpr UINT VWM_FINDPREV = 1036;
constexpr UINT VWM_FINDNEXT = 1037;
constexpr UINT VWM_GETICON = 1038;  ///< answers an Icon
constexpr UINT VWM_GETFONTFLAGS = 1047;
constexpr UINT VWM_IDLETICK = 1052;  ///< lParam: the slot's value
constexpr UINT VWM_COPY = 1053;      ///< lParam: 0 for the clipboard, or a CopyTarget*
constexpr UINT VWM_SETSEARCHTEXT =
    1054;  ///< wParam: an atom, which the display takes; lParam bit 0: match case
constexpr UINT VWM_FRAMETOIMAGE = 1055;
constexpr UINT VWM_IMAGETOFRAME = 1056;
constexpr UINT VWM_FONTDIALOG = 1057;     ///< the display may put its font into VWRFILEINFO::font
constexpr UINT VWM_SETWINDOWFONT = 1058;  ///< lParam: a Font* for this window alone
constexpr UINT VWM_SETTITLE = 1062;       ///< lParam: a const char*
constexpr UINT VWM_CUSTOMIZE = 1064;      ///< wParam: 1 the dialog opens, 0 it has closed
constexpr UINT VWM_SELECTALL = 1065;
constexpr UINT VWM_GETTABLEINFO = 1066;  ///< answers a VWRTABLEINFO*
constexpr UINT VWM_TABLEOPTIONS = 1078;
constexpr UINT VWM_GETQUERY = 1079;      ///< lParam: a VWRQUERY* to fill
constexpr UINT VWM_SETFIELDS = 1080;     ///< wParam: atom of the field list, which the display takes
constexpr UINT VWM_SETQUERY = 1081;      ///< lParam: a VWRQUERY* to copy from
constexpr UINT VWM_SETSORT = 1082;       ///< lParam: a sort value
constexpr UINT VWM_GETSORT = 1083;       ///< answers a sort value
constexpr UINT VWM_OBJECTWINDOW = 1233;  ///< wParam: the window that shows the object last opened

/// Where a host that prints a copy has it go instead of the clipboard. A display that can hands it the
/// text as the clipboard would give it back, in UTF-8, in pieces that each end with a line end, and sets
/// `taken`; the clipboard and the status window stay as they are. Another copies to the clipboard.
struct CopyTarget {
    /// False stops the copy.
    using Write = bool (*)(void* context, std::string_view utf8);

    Write write = nullptr;
    void* context = nullptr;
    bool taken = false;
    bool whole = false;  ///< the copy has reached the end of the selection
};

/// Between the two plug-ins of a window. Unlisted numbers from 1054 to 1091, 1231 and 1232 are theirs too.
constexpr UINT VWM_DATAREQUEST = 1227;  ///< to the parser; the pair defines the parameters
constexpr UINT VWM_DATAREADY = 1228;    ///< to the display, with wParam 1
/// To the display and then to the parser, before they are dropped; lParam: the VWRFILEINFO*.
constexpr UINT VWM_UNLOAD = 1230;

/// Notification codes of the WM_COMMAND that a viewer window posts to its notify window, or its parent.
constexpr std::uint16_t kViewerGotFocus = 4;
constexpr std::uint16_t kViewerLostFocus = 5;

/// The answer to VWM_GETCAPS.
constexpr std::uint16_t kCapFind = 0x0001;
constexpr std::uint16_t kCapFindPrevious = 0x0002;
constexpr std::uint16_t kCapFindNext = 0x0004;
constexpr std::uint16_t kCapGoto = 0x0008;
constexpr std::uint16_t kCapOemText = 0x0020;
constexpr std::uint16_t kCapTextLike = 0x0040;  ///< clear: the view is an image
constexpr std::uint16_t kCapImageToFrameOn = 0x0100;
constexpr std::uint16_t kCapFrameToImageOn = 0x0200;
constexpr std::uint16_t kCapColumnSelect = 0x0400;
constexpr std::uint16_t kCapOffersCopy = 0x0800;
constexpr std::uint16_t kCapSelectAll = 0x1000;
constexpr std::uint16_t kCapImageToFrame = 0x2000;
constexpr std::uint16_t kCapFrameToImage = 0x4000;
constexpr std::uint16_t kCapCopy = 0x8000;

/// In the answer to VWM_GETFONTFLAGS.
constexpr std::uint32_t kFontFixedPitchOnly = 0x4000;

/// View flags. The table display defines further bits of the high word.
constexpr std::uint32_t kViewOffersFrameToImage = 0x00000001;
constexpr std::uint32_t kViewOemText = 0x00000002;
constexpr std::uint32_t kViewColumnSelect = 0x00000004;
constexpr std::uint32_t kViewDraft = 0x00000008;
constexpr std::uint32_t kViewFormatted =
    0x00000010;  ///< the document has formats, so draft mode is available
constexpr std::uint32_t kViewFixedSystemFont = 0x00000020;
constexpr std::uint32_t kViewVariableSystemFont = 0x00000040;
constexpr std::uint32_t kViewNoCaret = 0x00000080;
constexpr std::uint32_t kViewNoPopupMenu = 0x00000100;
/// What becomes of a scroll bar that is not needed.
constexpr std::uint32_t kViewKeepScrollBars = 0x00000200;
constexpr std::uint32_t kViewHideScrollBars = 0x00000400;
constexpr std::uint32_t kViewHideVerticalBar = 0x00000800;
constexpr std::uint32_t kViewDisableScrollBars = 0x00001000;
constexpr std::uint32_t kViewDisableHorizontalBar = 0x00002000;
constexpr std::uint32_t kViewArchiveListing = 0x00004000;
/// The file is deleted when the view ends, and with it its directories below the temporary directory.
constexpr std::uint32_t kViewTemporaryTree = 0x00008000;
constexpr std::uint32_t kViewTemporaryFile = 0x00020000;  ///< the file alone is deleted
constexpr std::uint32_t kViewTable = 0x00080000;
constexpr std::uint32_t kViewText = 0x00200000;
constexpr std::uint32_t kViewNoViewerChoice = 0x02000000;
constexpr std::uint32_t kViewOffersFields = 0x04000000;
constexpr std::uint32_t kViewOffersQuery = 0x08000000;  ///< and sorting

/// A sort value: a column, or kSortNoColumn, and the direction.
constexpr std::uint32_t kSortNoColumn = 0x40000000;
constexpr std::uint32_t kSortDescending = 0x80000000;

/// Menu commands. A host passes them to the viewer window as WM_COMMAND.
enum ViewerCommand : std::uint16_t {
    kViewerCopy = 1003,
    kViewerColumnSelect = 1004,
    kViewerSelectAll = 1006,
    kViewerSetCurrent = 1007,
    kViewerSetDefault = 1008,
    kViewerFind = 1009,
    kViewerFindNext = 1010,
    kViewerFindPrevious = 1011,
    kViewerGoto = 1012,
    kViewerOemText = 1013,
    kViewerFont = 1014,
    kViewerDraft = 1016,
    kViewerImageToFrame = 1020,
    kViewerFrameToImage = 1021,
    kViewerSelectionChanged = 1023,  ///< from the text display to the notify window; lParam 1: there is one
    kViewerTableOptions = 1025,
    kViewerFields = 1026,
    kViewerQuery = 1027,
    kViewerSort = 1028,
};

}  // namespace tamrel
