/*
 * Carries out the viewer's commands and font changes. runCommand() hands some commands on as
 * messages by way of a table and treats the others in a switch, where toggleMode() updates both
 * the settings and the window. changeFont() takes a given font or asks the user for one, keeps it
 * in the window's state and then tells the display procedure.
 */
#include "commands.h"

#include <utility>

#include "viewer/plugin.h"
#include "viewer/settings.h"
#include "viewer/viewer.h"
#include "window_state.h"

namespace tamrel::viewer {
namespace {

constexpr int kSmallestPoints = 8;
constexpr int kLargestPoints = 40;

// The commands that are the display's business.
constexpr std::pair<ViewerCommand, UINT> kDisplayCommands[] = {
    {kViewerCopy, VWM_COPY},
    {kViewerSelectAll, VWM_SELECTALL},
    {kViewerFind, VWM_FIND},
    {kViewerFindNext, VWM_FINDNEXT},
    {kViewerFindPrevious, VWM_FINDPREV},
    {kViewerGoto, VWM_GOTO},
    {kViewerFont, VWM_SETFONT},
    {kViewerImageToFrame, VWM_IMAGETOFRAME},
    {kViewerFrameToImage, VWM_FRAMETOIMAGE},
    {kViewerTableOptions, VWM_TABLEOPTIONS},
};

// Turns a view flag over, for this window and for the files that are viewed from now on.
void toggleMode(HWND viewer, std::uint32_t flag, std::uint16_t storedField) {
    // The exclusive or flips this one flag and leaves the window's other modes as they are.
    const auto flags = static_cast<std::uint32_t>(SendMessage(viewer, VWM_GETVIEWFLAGS)) ^ flag;
    VWRSETTINGS settings;
    if (flags & kViewColumnSelect) settings.flags |= VWRSETTINGS::kColumnSelect;
    if (flags & kViewDraft) settings.flags |= VWRSETTINGS::kDraft;
    if (flags & kViewOemText) settings.moreFlags |= VWRSETTINGS::kOemText;
    VWRCONFIGSET(&settings, 0, storedField);
    SendMessage(viewer, VWM_SETVIEWFLAGS, 0, flags);
}

std::optional<Font> askForFont(HWND viewer, bool fixedPitchOnly) {
    SendMessage(viewer, VWM_FONTDIALOG);
    const WindowState* state = stateOf(viewer);
    // The state is fetched after the message has been handled, and without one no dialog is shown.
    if (!state) return {};
    const HWND parent = GetParent(viewer);
    return chooseFont(parent ? parent : viewer, Font(state->font),
                      {fixedPitchOnly, kSmallestPoints, kLargestPoints});
}

}  // namespace

void runCommand(HWND viewer, int command) {
    // No command of the table has a case below, and one found in neither place does nothing.
    for (const auto& [displayCommand, message] : kDisplayCommands)
        if (displayCommand == command) SendMessage(viewer, message);

    switch (command) {
    case kViewerColumnSelect: return toggleMode(viewer, kViewColumnSelect, kStoreColumnSelect);
    case kViewerOemText: return toggleMode(viewer, kViewOemText, kStoreOemText);
    case kViewerDraft: return toggleMode(viewer, kViewDraft, kStoreDraft);
    // Posted, not sent, so that it is handled only after this command has returned.
    case kViewerSetCurrent: PostMessage(viewer, VWM_SELECTVIEWER); return;
    case kViewerSetDefault: VWRSETDEFAULTPRS(viewer); return;
    case kViewerFields: return selectFields(viewer);
    case kViewerQuery: return selectQuery(viewer);
    case kViewerSort: return selectSort(viewer);
    }
}

LRESULT changeFont(HWND viewer, const Font* font) {
    const bool fixedPitchOnly = SendMessage(viewer, VWM_GETFONTFLAGS) & kFontFixedPitchOnly;
    // A given font of variable pitch is turned down with 0 and the old one stays.
    if (font && fixedPitchOnly && !(font->pitchAndFamily & FIXED_PITCH)) return 0;
    const std::optional<Font> chosen = font ? *font : askForFont(viewer, fixedPitchOnly);
    // Fetched only now, because the window may go while the font dialog is open. A cancelled
    // dialog and a lost window both give -1.
    WindowState* state = stateOf(viewer);
    if (!chosen || !state) return -1;
    state->font = *chosen;
    return state->displayProc ? state->displayProc(viewer, VWM_SETFONT, 0, 0) : 0;
}

}  // namespace tamrel::viewer
