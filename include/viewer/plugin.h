#pragma once

// What a parser or display plug-in exports, and what it may read of its viewer window.
// docs/viewer-plugins.md tells how the two work together.

#include <cstring>
#include <string>
#include <string_view>

#include "base/export.h"
#include "base/format.h"
#include "velkrnl/version.h"
#include "viewer/errors.h"
#include "viewer/file_info.h"
#include "viewer/messages.h"
#include "window/atoms.h"
#include "window/window.h"

namespace tamrel {

/// Of every plug-in. A parser and its display must have the same major version; without this export it is 0.
TAMREL_EXPORT const VERREC* VWRPLUGINVERSION();

/// Of a parser: does it read this file? It begins with takeStreamHolder, writes its display's file name
/// (kPluginNameSize bytes) and sets `accepted` to 1 or 0. A status other than 0 ends the load. It keeps
/// nothing, for a parser that declines gets no VWM_UNLOAD.
TAMREL_EXPORT ViewerStatus VWRPRSCHKFORMAT(HWND viewer, const char* path, std::int16_t* accepted,
                                           char* displayName);
/// Of a parser: the messages of the hidden parser window, whose parent is the viewer window.
TAMREL_EXPORT LRESULT VWRPRSFILEPROC(HWND parser, UINT message, WPARAM wParam, LPARAM lParam);

/// Of a display: the viewer window's messages. After an answer of 0 the engine carries out menu commands.
TAMREL_EXPORT LRESULT VWRDSPCLSPROC(HWND viewer, UINT message, WPARAM wParam, LPARAM lParam);

namespace viewer {

/// The extra slots of a viewer window. All are the engine's but the last.
enum Slot {
    kOwnHandleSlot = 0,
    kParserWindowSlot = 2,
    kDisplayLoadedSlot = 6,
    kParserLoadedSlot = 8,
    kErrorTextSlot = 10,   ///< an atom
    kGenerationSlot = 12,  ///< the major version of the plug-ins
    kFileInfoSlot = 14,
    kPairSlot = 18,  ///< a block that the two plug-ins share; they empty the slot at VWM_UNLOAD
};

inline HWND parserWindowOf(HWND viewer) {
    return static_cast<HWND>(GetWindowLong(viewer, kParserWindowSlot));
}
inline bool hasDisplay(HWND viewer) {
    return GetWindowLong(viewer, kDisplayLoadedSlot) != 0;
}
/// What the window shows in place of a file; empty when nothing is wrong.
inline std::string errorTextOf(HWND viewer) {
    return GlobalGetAtomName(static_cast<ATOM>(GetWindowLong(viewer, kErrorTextSlot)));
}

template <class Block>
Block* pairBlock(HWND viewer) {
    return fromParam<Block>(GetWindowLong(viewer, kPairSlot));
}
inline void setPairBlock(HWND viewer, void* block) {
    SetWindowLong(viewer, kPairSlot, toParam(block));
}

/// The value of `accepted` which says that the display name's field comes in with a stream holder.
constexpr std::int16_t kHolderInName = -1;

/// What VWRPRSCHKFORMAT passes to the file services; null when the engine gave none.
inline StreamHolder takeStreamHolder(const std::int16_t* accepted, const char* displayName) {
    StreamHolder holder = nullptr;
    if (*accepted == kHolderInName) std::memcpy(&holder, displayName, sizeof holder);
    return holder;
}

/// Has the engine show a text in place of the file, once the present message has been answered.
inline void postErrorText(HWND viewer, std::string_view text) {
    Atom atom(text);
    if (PostMessage(viewer, VWM_SETERRORTEXT, atom.get())) (void)atom.release();
}

/// The error text of a plug-in that could not load its document.
inline std::string loadFailureText(std::string_view documentName, ViewerStatus reason) {
    return formatText("Unable to load %s. ", documentName).append(statusText(reason));
}

}  // namespace viewer
}  // namespace tamrel
