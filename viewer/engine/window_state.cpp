/*
 * Creates, shares and frees the state of a viewer window, which hangs on one of the window's
 * slots. Plug-ins may know a shorter form of the block, so a copy in either direction covers only
 * the part that both sides know, and both then carry the smaller size word. Messages that need the
 * state find it through stateOf, which gives null before the creation and after the destruction.
 */
#include "window_state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "open_files.h"
#include "viewer/plugin.h"
#include "viewer/report.h"
#include "viewer/viewer.h"

namespace tamrel {
namespace viewer {
namespace {

// Plug-ins without a version know the block only up to its font.
constexpr std::uint16_t kOldestFileInfoSize = 399;

// The bytes of the block that a size word stands for.
std::size_t bytesCoveredBy(std::uint16_t size) {
    // Sizes are rounded down to a known form: 399 covers all up to the font, while 398 covers just
    // the size word itself.
    if (size >= kFileInfoSize) return sizeof(VWRFILEINFO);
    if (size >= kShortFileInfoSize) return offsetof(VWRFILEINFO, streamBlock);
    return size >= kOldestFileInfoSize ? offsetof(VWRFILEINFO, font) : sizeof size;
}

// Answers the size word that both now have.
std::uint16_t copyFileInfo(HWND viewer, const VWRFILEINFO& from, VWRFILEINFO& to) {
    const std::uint16_t size = std::min(from.size, to.size);
    const bool versioned = GetWindowLong(viewer, kGenerationSlot) != 0;
    // The two may be the same block, since VWRFILEINFOGETNEW hands out the state itself; memmove
    // allows that. The copy also overwrites the size word, so that is set afterwards.
    std::memmove(static_cast<void*>(&to), &from, bytesCoveredBy(versioned ? size : kOldestFileInfoSize));
    return to.size = size;
}

}  // namespace

WindowState* stateOf(HWND viewer) {
    // The slot holds a pointer to the base, so it has to be read as one before the cast down.
    return static_cast<WindowState*>(fromParam<VWRFILEINFO>(GetWindowLong(viewer, kFileInfoSlot)));
}

Font defaultViewFont() {
    Font font{.height = 15,
              .weight = FW_NORMAL,
              .outPrecision = 3,
              .clipPrecision = 2,
              .quality = 1,
              .pitchAndFamily = FIXED_PITCH | FF_MODERN};
    font.setFace("Courier");
    return font;
}

}  // namespace viewer

using namespace viewer;

ViewerStatus VWRFILEINFOCREATE(HWND viewer) {
    if (!IsWindow(viewer)) return report(0, kInvalidWindow);
    // A second call replaces the state instead of leaking the first.
    VWRFILEINFODESTROY(viewer);
    auto* state = new (std::nothrow) WindowState;
    if (!state) return report(viewer, kCannotCreateFileInfo);
    // This points into the state itself, so a WindowState must not be copied or moved.
    state->streamBlock = &state->stream;
    state->font = defaultViewFont();
    SetWindowLong(viewer, kFileInfoSlot, toParam<VWRFILEINFO>(state));
    return kOk;
}

ViewerStatus VWRFILEINFODESTROY(HWND viewer) {
    if (WindowState* state = stateOf(viewer)) {
        // The slot is emptied first, so that stateOf cannot hand out a state that is being taken
        // apart.
        SetWindowLong(viewer, kFileInfoSlot, 0);
        closeCompoundFile(state->stream);
        delete state;
    }
    return kOk;
}

VWRFILEINFO* VWRFILEINFOGETNEW(HWND viewer, std::uint16_t size) {
    WindowState* state = stateOf(viewer);
    // The size can only shrink: after a request for 399, a later one for more still leaves 399.
    // The caller gets the live block, not a copy.
    if (state) state->size = std::min(state->size, size);
    return state;
}

ViewerStatus VWRFILEINFOGET(HWND viewer, VWRFILEINFO* buffer) {
    if (!IsWindow(viewer)) return kOk;
    const WindowState* state = stateOf(viewer);
    if (!state || !buffer) return report(viewer, kNoFileInfo);
    // The fields that the shorter form leaves out become empty rather than keeping old contents.
    if (buffer->size != state->size) *buffer = {.size = buffer->size};
    copyFileInfo(viewer, *state, *buffer);
    return kOk;
}

ViewerStatus VWRFILEINFOSET(HWND viewer, VWRFILEINFO* buffer) {
    if (!IsWindow(viewer)) return kOk;
    WindowState* state = stateOf(viewer);
    if (!state || !buffer) return report(viewer, kNoFileInfo);
    buffer->size = copyFileInfo(viewer, *buffer, *state);
    return kOk;
}

int VWRFILEINFOTERMINATE(HWND) {
    return 0;
}

}  // namespace tamrel
