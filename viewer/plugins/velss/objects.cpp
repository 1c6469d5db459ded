/*
 * Names a cell's object and opens it in the viewer program. A window that still shows the object
 * is brought forward; otherwise a linked file is searched for, or an embedded object is written to
 * a temporary file. The window found after opening is stored in the object, and so the next call
 * can reuse it.
 */
#include "objects.h"

#include "base/path.h"
#include "viewer/ole.h"
#include "viewer/report.h"
#include "viewer_frame/viewer_frame.h"
#include "window/message_box.h"

namespace tamrel::velss {
namespace {

VWROLEOBJECT recordOf(const SSTABLE& table, const SSEMBED& object) {
    return {.fileInfo = table.fileInfo,
            .className = object.className,
            .linkSource = object.linkedFile,
            .item = object.item,
            .flags = object.bitmap ? VWROLEOBJECT::kBitmap : VWROLEOBJECT::kMetafile};
}

// The temporary path stays in the object, so a second extraction writes to the same file and a
// failure can be reported by name. Success means that the file exists after the call.
std::optional<std::string> extract(SSTABLE& table, SSCELL& cell) {
    SSEMBED& object = *cell.object;
    if (object.temporaryFile.empty())
        object.temporaryFile = viewer::temporaryPathFor(object.className, object.extension);
    if (object.temporaryFile.empty() || !cell.getEmbed) return std::nullopt;
    cell.getEmbed(table.viewer, &cell, &table.display, object.temporaryFile.c_str());
    return fileExists(object.temporaryFile) ? std::optional(object.temporaryFile) : std::nullopt;
}

// The object is looked up afresh, as the viewer program may have run a dialog since.
void adoptWindow(SSTABLE& table, CellAddress address, HWND frame, const std::string& title) {
    SSEMBED* object = table.objectAt(address);
    if (!object) return;
    object->window = viewer::findDocumentWindow(frame, title);
    VWROLEOBJECT record = recordOf(table, *object);
    record.title = title;
    VWROLESETTEXT(object->window, &record, nullptr);
}

}  // namespace

std::string describeObject(const SSTABLE& table, const SSEMBED& object) {
    if (object.className.empty() && object.linkedFile.empty() && object.item.empty()) return {};
    return viewer::titleOfObject(recordOf(table, object));
}

void openObject(SSTABLE& table, SSCELL& cell) {
    const SSEMBED& object = *cell.object;
    if (IsWindow(object.window)) return viewer::bringForward(object.window);
    const bool isLinked = !object.linkedFile.empty();
    const HWND frame = viewer::findViewerFrame();
    // A picture with neither a link nor a class name has nothing to open, so it only beeps, as
    // does a missing frame.
    if (!frame || (!isLinked && object.className.empty())) return MessageBeep();

    const std::optional<std::string> path =
        isLinked ? viewer::findLinkedFile(table.fileInfo->path, object.linkedFile) : extract(table, cell);
    if (!path) {
        viewer::report(table.viewer, viewer::asWarning(viewer::kCannotOpenFile),
                       {isLinked ? object.linkedFile : object.temporaryFile});
        return;
    }
    viewer::openInFrame(frame, *path, 0);
    // The address is passed on, not the object, and the window is sought by bare file name:
    // NOTE.TXT for C:\TEMP\NOTE.TXT.
    adoptWindow(table, cell.address, frame, fileNameOf(*path));
}

}  // namespace tamrel::velss
