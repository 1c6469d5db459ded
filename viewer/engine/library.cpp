// The engine's start-up, and the exports that concern no single file.

#include "base/module.h"
#include "registry.h"
#include "velgui/version.h"
#include "velutil/version.h"
#include "viewer/report.h"
#include "viewer/viewer.h"
#include "window/window.h"

namespace tamrel {
namespace {

constexpr char kLibraryName[] = "VELVWR7";
constexpr char kOlderViewerClass[] = "VwrDspClass:WIN";

bool registerClass(const char* name, WNDPROC procedure) {
    return IsClassRegistered(name) ||
           RegisterClass(
               {.name = name, .procedure = procedure, .style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS});
}

const bool classesRegistered =
    registerClass(kViewerClass, VWRDSPWNDPROC) && registerClass(kParserClass, VWRPRSWNDPROC);

int useCount = 0;

}  // namespace

using namespace viewer;

ViewerStatus VWRCREATE(HWND parent, HWND* viewer, int id, int x, int y, int width, int height) {
    if (!viewer) return report(0, kCannotCreateWindow);
    *viewer = 0;
    if (!IsWindow(parent)) return report(0, kInvalidParent);
    if (!classesRegistered) return report(0, kCannotRegisterWindow);
    *viewer = CreateWindow({.className = kViewerClass,
                            .style = WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_GROUP | WS_TABSTOP,
                            .rect = Rect::at(x, y, width, height),
                            .parent = parent,
                            .id = id});
    if (!*viewer) return report(0, kCannotCreateWindow);
    ShowWindow(*viewer, SW_SHOWNORMAL);
    UpdateWindow(*viewer);
    return kOk;
}

void VWRINIT(int starts) {
    useCount += starts ? 1 : -1;
}

WNDPROC VWRSUBCLASSOLDVWR(HWND viewer, WNDPROC procedure) {
    if (!procedure)
        return GetWindowProc(viewer) == VWRDSPWNDPROC ? nullptr : SetWindowProc(viewer, VWRDSPWNDPROC);
    SetWindowProc(viewer, procedure);
    return procedure;
}

int VWRBROADCASTMSG(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(parent)) return 0;
    const MSG broadcast{.message = message, .wParam = wParam, .lParam = lParam};
    for (const HWND window : GetDescendantWindows(parent)) VWRCHILDENUMPROC(window, &broadcast);
    return 0;
}

bool VWRCHILDENUMPROC(HWND window, const MSG* message) {
    if (message && (IsWindowOfClass(window, kViewerClass) || IsWindowOfClass(window, kOlderViewerClass)))
        SendMessage(window, message->message, message->wParam, message->lParam);
    return true;
}

LRESULT VWRCOMMWNDPROC(HWND helper, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != VWM_FREEREGISTRY) return DefWindowProc(helper, message, wParam, lParam);
    ParserRegistry::instance().clear();
    DestroyWindow(helper);
    return 0;
}

int VELVWRCHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch) {
    static constexpr VERREC kOwn = suiteVersion(kLibraryName);
    Gui_CheckVersion(kOwn, onMismatch);
    Krnl_CheckVersion(kOwn, onMismatch);
    Util_CheckVersion(kOwn, onMismatch);
    return caller ? checkVersion(kOwn, *caller, onMismatch) : -1;
}

int CHECKVERSION(const VERREC* caller, VersionMismatchProc onMismatch) {
    return VELVWRCHECKVERSION(caller, onMismatch);
}

}  // namespace tamrel
