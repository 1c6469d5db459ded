#include "file_loading.h"

#include <cstring>

#include "base/format.h"
#include "base/path.h"
#include "base/text.h"
#include "error_text.h"
#include "plugin_loader.h"
#include "temporary_files.h"
#include "viewer/plugin.h"

namespace tamrel::viewer {
namespace {

// Either form of VWM_VIEWFILE as a request.
VWRREQUEST requestOf(WPARAM wParam, LPARAM lParam) {
    if (wParam != 0) return {.name = static_cast<ATOM>(wParam), .type = static_cast<ATOM>(lParam)};
    return lParam != 0 ? *fromParam<const VWRREQUEST>(lParam) : VWRREQUEST{};
}

Bytes copyOfData(const void* data) {
    if (!data) return {};
    std::uint16_t size = 0;
    std::memcpy(&size, data, sizeof size);
    return toBytes({static_cast<const std::uint8_t*>(data), std::max<std::size_t>(size, sizeof size)});
}

void takeRequest(WindowState& state, const VWRREQUEST& request) {
    state.fileFlags |= LOWORD(request.flags);
    state.viewFlags |= request.flags;
    state.notifyWindow = request.notifyWindow;
    state.statusWindow = request.statusWindow;
    state.statusProc = request.statusProc;
    state.requestData = copyOfData(request.data);
    state.stream.firstValue = request.firstValue;
    state.stream.secondValue = request.secondValue;
    state.stream.data = request.data ? state.requestData.data() : nullptr;
}

// False, leaving no path, for one that is too long.
bool takePath(WindowState& state, std::string_view path) {
    state.path[0] = '\0';
    storeTextCut(state.name, toUpper(fileNameOf(path)));
    storeTextCut(state.extension, toUpper(extensionOf(path)));
    return storeText(state.path, path);
}

void showLoading(HWND viewer, const WindowState& state) {
    if (!IsWindow(state.statusWindow)) return;
    const std::string text = formatText("Loading %s...", toUpper(state.path));
    if (state.statusProc)
        state.statusProc(state.statusWindow, viewer, text.c_str(), 0);
    else
        SendMessage(state.statusWindow, WM_SETTEXT, 0, toParam(text.c_str()));
}

LRESULT startDisplay(HWND viewer, const WindowState& state) {
    const Atom name(state.path);
    const LRESULT answer = state.displayProc(viewer, VWM_VIEWFILE, name.get(), 0);
    if (answer != 0) PostMessage(viewer, VWM_ERROR, static_cast<WPARAM>(answer), viewer);
    return answer;
}

ViewerStatus failLoad(HWND viewer, ViewerStatus status) {
    PostMessage(viewer, VWM_ERROR, status, viewer);
    // A warning shows nothing by itself, and the window must not stay blank.
    if (!isError(status) && !hasDisplay(viewer)) postCannotDisplay(viewer, status);
    return status;
}

}  // namespace

void endView(HWND viewer) {
    unloadPlugins(viewer, Notify::kYes);
    if (WindowState* state = stateOf(viewer)) deleteTemporaryView(*state);
}

LRESULT viewFile(HWND viewer, WPARAM wParam, LPARAM lParam) {
    const WaitCursor busy;
    const VWRREQUEST request = requestOf(wParam, lParam);
    const Atom name = Atom::adopt(request.name);
    const Atom type = Atom::adopt(request.type);

    clearErrorText(viewer);
    endView(viewer);
    resetScrollBars(viewer);
    InvalidateRect(viewer);
    WindowState* state = stateOf(viewer);
    if (!state) return failLoad(viewer, kFileInfoLost);

    takeRequest(*state, request);
    if (!takePath(*state, name.text())) return failLoad(viewer, kFileNotFound);
    if (!name) return kOk;

    PluginLoader loader(viewer, *state);
    if (const ViewerStatus status =
            loader.loadParserChain(GlobalGetAtomName(request.parser), type ? type.text() : state->extension))
        return failLoad(viewer, status);
    showLoading(viewer, *state);
    return startDisplay(viewer, *state);
}

LRESULT switchParser(HWND viewer, Atom parser) {
    const WaitCursor busy;
    clearErrorText(viewer);
    WindowState* state = stateOf(viewer);
    if (!state) return failLoad(viewer, kFileInfoLost);
    if (parser) {
        unloadPlugins(viewer, Notify::kYes);
        resetScrollBars(viewer);
    }
    InvalidateRect(viewer);

    if (const ViewerStatus status = PluginLoader(viewer, *state).loadChosen(parser.text()))
        return failLoad(viewer, status);
    state->font = defaultViewFont();
    state->removeViewFlags(kViewFormatted);
    return startDisplay(viewer, *state);
}

}  // namespace tamrel::viewer
