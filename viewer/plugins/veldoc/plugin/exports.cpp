// The entry points of VELDOC7, the parser for word-processor documents and plain text.

#include "base/text.h"
#include "plugin/document_file.h"
#include "plugin/parser.h"
#include "viewer/messages.h"
#include "viewer/ole.h"
#include "viewer/plugin.h"
#include "window/icon.h"
#include "window/window.h"

namespace tamrel {
namespace {

constexpr char kDisplayName[] = "Veltxt7.dsp";

void unload(HWND window, HWND viewerWindow, TxtVIEWREC* record) {
    // This must come first, as release() finds the document through the record that is freed
    // below.
    veldoc::Parser(window, *record).release();
    VWRFILEINFOTERMINATE(viewerWindow);
    viewer::setPairBlock(viewerWindow, nullptr);
    VWR_MEMFREE(record);
    VWREXTENDEDSERVICES(window, kServiceEndWork, 0, nullptr);
}

}  // namespace

TAMREL_EXPORT const VERREC* VWRPLUGINVERSION() {
    static constexpr VERREC kVersion = suiteVersion("VELDOC7");
    return &kVersion;
}

/// Takes every file that can be read: what is not recognised is shown as text.
TAMREL_EXPORT ViewerStatus VWRPRSCHKFORMAT(HWND, const char* path, std::int16_t* accepted,
                                           char* displayName) {
    if (!path || !accepted || !displayName) return viewer::kCannotOpenFile;
    // This call is given both output arguments, so it has to run before the name and the flag are
    // written to them.
    const StreamHolder holder = viewer::takeStreamHolder(accepted, displayName);
    storeTextCut({displayName, kPluginNameSize}, kDisplayName);
    *accepted = 1;
    OFSTRUCT openResult;
    // The type found is dropped and only the status counts. The flag is 1 even when the file
    // cannot be opened.
    return veldoc::viewerStatusOf(veldoc::detectFile(holder, path, openResult).status());
}

TAMREL_EXPORT LRESULT VWRPRSFILEPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND viewerWindow = GetParent(window);
    TxtVIEWREC* const record = viewer::pairBlock<TxtVIEWREC>(viewerWindow);
    // Loading, generating and streaming need the file's data. Without them these messages do
    // nothing and answer 0.
    const bool usable = record && record->fileInfo;
    bool failed = false;

    switch (message) {
    case VWM_VIEWFILE:
    // A new font takes a full load, because the character widths are measured there.
    case VWM_SETFONT: failed = usable && !veldoc::Parser(window, *record).load(); break;
    case VWM_DATAREQUEST:
        failed =
            usable && !veldoc::Parser(window, *record)
                           .generate(static_cast<LineRequest>(wParam), static_cast<TextPosition>(lParam));
        break;
    case VWM_STREAMTEXT: {
        auto* const stream = fromParam<TextStream>(lParam);
        // Returns at once, so a failed stream leaves kTextReadyProperty as it was, unlike a failed
        // load or generate.
        return usable && stream && veldoc::Parser(window, *record).stream(*stream);
    }
    case VWM_UNLOAD:
        // The record is enough here, even without fileInfo, which release() does not use.
        if (record) unload(window, viewerWindow, record);
        break;
    case VWM_GETCAPS: return record ? veldoc::Parser(window, *record).capabilities() : 0;
    case VWM_GETICON: return static_cast<LRESULT>(Icon::Document);
    case VWM_GETFONTFLAGS: break;
    default: return DefWindowProc(window, message, wParam, lParam);
    }

    // Parser puts the property back after its message box, so it is removed here for good. The
    // display must not go on with blocks that a failed load has freed or a failed generate has
    // left half done.
    if (failed) {
        RemoveProp(viewerWindow, kTextReadyProperty);
        InvalidateRect(window);
    }
    return 0;
}

}  // namespace tamrel
