/*
 * Takes a member's path from its line in an archive's listing, to name it in the status window or
 * to open it. Opening first looks for a window that already shows the member, and otherwise has
 * the parser extract it and hands the file to the viewer program. The member's path in lower case
 * becomes the window's title, and by that title the next opening finds it.
 */
#include "archive_members.h"

#include "base/path.h"
#include "base/text.h"
#include "velkrnl/path.h"
#include "viewer/ole.h"
#include "viewer/plugin.h"
#include "viewer_frame/viewer_frame.h"
#include "window/message_box.h"

namespace tamrel::veltxt {
namespace {

using namespace viewer;

// Names are OEM text, as the archive has them.
struct Member {
    explicit Member(std::string_view line) {
        // From "A.TXT 120 DOCS\" come the name "A.TXT", the directory "DOCS\" and the path
        // "DOCS\A.TXT".
        const std::string_view name = line.substr(0, line.find(' ')).substr(0, kMaxPathLength);
        if (line.ends_with('\\')) directory = line.substr(line.rfind(' ') + 1).substr(0, kMaxPathLength);
        path = directory + std::string(name);
        // The path needed the backslash; the extraction gets the directory without it.
        if (!directory.empty()) directory.pop_back();
    }

    std::string directory;
    std::string path;
};

bool hasContents(const char* path) {
    const viewer::ScopedFile file(nullptr, path);
    return file && file.length() > 0;
}

}  // namespace

std::string describeMember(const TextView& view, std::string_view line) {
    return formatText("%s in %s", Krnl_PathShorten(toUpper(oemToAnsi(Member(line).path)), kShownPathLength),
                      view.fileInfo()->name);
}

void openMember(TextView& view, std::string_view line) {
    const ExtractMemberProc extract = view.lines.isReady() ? view.lines.record()->extractMember : nullptr;
    if (!extract) return;
    const Member member(line);
    if (member.path.empty() || member.path.ends_with('\\')) return MessageBeep();
    // Only the viewer program would delete the extracted file again.
    const HWND frame = findViewerFrame();
    if (!frame) return;
    const std::string title = toLower(oemToAnsi(member.path));
    if (const HWND shown = findDocumentWindow(frame, title)) return bringForward(shown);

    const WaitCursor busy;
    char path[kExtractedPathSize] = {};
    // The buffer goes in with the member's directory and comes back with the extracted file's
    // path.
    storeTextCut(path, member.directory);
    if (extract(view.window, view.fileInfo()->path, member.path.c_str(), path) != 0) return;
    if (!hasContents(path)) return MessageBeep();

    openInFrame(frame, path, kViewTemporaryTree);
    // The new window is found by the extracted file's name and renamed.
    SetWindowText(findDocumentWindow(frame, fileNameOf(path)), title);
    SendMessage(findStatusBar(frame), WM_SETTEXT, 0, toParam(title.c_str()));
}

}  // namespace tamrel::veltxt
