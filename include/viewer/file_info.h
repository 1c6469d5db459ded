#pragma once

// What the engine knows about the file in a viewer window, and the request that puts a file there.
//
// These records live in memory only. Their size words are tags that name a form, not byte counts.

#include <cstdint>

#include "base/export.h"
#include "viewer/errors.h"
#include "viewer/file_services.h"
#include "window/font.h"
#include "window/types.h"

namespace tamrel {

/// The room for a plug-in's file name, with its terminator.
constexpr std::size_t kPluginNameSize = 15;

/// The parser's VwrPrsChkFormat; see plugin.h.
using CheckFormatProc = ViewerStatus (*)(HWND viewer, const char* path, std::int16_t* accepted,
                                         char* displayName);
/// Shows a text in the host's status window. The engine passes code 0.
using ViewerStatusProc = void (*)(HWND statusWindow, HWND viewer, const char* text, int code);

constexpr std::uint16_t kFileInfoSize = 469;
constexpr std::uint16_t kShortFileInfoSize = 449;  ///< ends before `streamBlock`

/// One for each viewer window, owned by the engine. It keeps its address as long as the window lives.
struct VWRFILEINFO {
    std::uint16_t size = kFileInfoSize;
    char tag[13] = "VwrFILEINFO2";
    char path[kViewerPathSize] = {};  ///< exactly as it was given
    char name[256] = {};              ///< the file name, in upper case, for showing
    char extension[256] = {};         ///< in upper case, without the dot
    std::uint16_t fileFlags = 0;      ///< the low word of the view flags: plug-ins read and change it here

    char displayName[kPluginNameSize] = {};
    WNDPROC displayProc = nullptr;
    char parserName[kPluginNameSize] = {};
    WNDPROC parserProc = nullptr;
    CheckFormatProc checkFormat = nullptr;

    OFSTRUCT openResult;
    void* pairData[3] = {};  ///< for the plug-ins' own use
    Font font;

    VWRSTREAMBLOCK* streamBlock = nullptr;
    HWND notifyWindow = 0;
    HWND statusWindow = 0;
    std::uint32_t viewFlags = 0;  ///< plug-ins read and change the high word here
    ViewerStatusProc statusProc = nullptr;

    /// As VWM_GETVIEWFLAGS answers them.
    std::uint32_t allViewFlags() const { return viewFlags | fileFlags; }
    void addViewFlags(std::uint32_t flags) {
        fileFlags |= LOWORD(flags);
        viewFlags |= flags & 0xFFFF0000;
    }
    void removeViewFlags(std::uint32_t flags) {
        fileFlags &= LOWORD(~flags);
        viewFlags &= ~flags;
    }
};

/// The lParam of VWM_VIEWFILE when its wParam is 0.
struct VWRREQUEST {
    std::uint16_t size = 42;
    std::uint32_t flags = 0;  ///< view flags, ORed into the window's
    ATOM name = 0;            ///< of the full path; the engine deletes it
    ATOM type = 0;            ///< an extension without its dot, 0 for the file's own; the engine deletes it
    std::intptr_t firstValue = 0;
    std::intptr_t secondValue = 0;
    HWND notifyWindow = 0;  ///< 0: the viewer's parent
    HWND statusWindow = 0;
    ATOM parser = 0;  ///< a parser to use whatever the file's type; stays the caller's
    /// A block for the parser, which the engine copies. It begins with a 16-bit word: its size in bytes.
    const void* data = nullptr;
    ViewerStatusProc statusProc = nullptr;
};

/// The window's block, or null. Its size word is lowered to `size` when it was larger.
TAMREL_EXPORT VWRFILEINFO* VWRFILEINFOGETNEW(HWND viewer, std::uint16_t size);
/// These copy as much as the smaller of the two size words covers, and leave that size in `buffer`.
TAMREL_EXPORT ViewerStatus VWRFILEINFOGET(HWND viewer, VWRFILEINFO* buffer);
TAMREL_EXPORT ViewerStatus VWRFILEINFOSET(HWND viewer, VWRFILEINFO* buffer);
/// The engine calls these two itself when a viewer window is made and destroyed.
TAMREL_EXPORT ViewerStatus VWRFILEINFOCREATE(HWND viewer);
TAMREL_EXPORT ViewerStatus VWRFILEINFODESTROY(HWND viewer);
/// A plug-in's notice that it is done with the block, which stays valid. Answers 0.
TAMREL_EXPORT int VWRFILEINFOTERMINATE(HWND viewer);

}  // namespace tamrel
