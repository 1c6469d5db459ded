/*
 * Names temporary files in the workstation's private directory and removes those that views leave
 * behind. A name is built from random digits and an extension, which falls back to the default if
 * it does not qualify. Removal deletes the file first and then climbs through its directories, as
 * far as they are empty and lie below the temporary one.
 */
#include "temporary_files.h"

#include <algorithm>

#include "base/format.h"
#include "base/process.h"
#include "base/text.h"
#include "object_classes.h"
#include "viewer/ini_file.h"
#include "viewer/messages.h"
#include "viewer/ole.h"
#include "window/atoms.h"

namespace tamrel {
namespace viewer {
namespace {

constexpr std::size_t kLongestExtension = 32;

// Judged by what the directories are, not by how they are spelled.
bool liesBelow(std::string directory, const std::string& ancestor) {
    // Only parents are compared, so a directory does not lie below itself and the temporary
    // directory stays. The root ends the walk, being its own parent.
    for (std::string parent; (parent = directoryOf(directory)) != directory; directory = parent)
        if (isSameFile(parent, ancestor)) return true;
    return false;
}

void removeEmptyDirectories(std::string directory) {
    const std::string temporary = Workstation::tempDirectory();
    while (liesBelow(directory, temporary) && removeDirectory(directory).ok())
        directory = directoryOf(directory);
}

// An extension comes from a document.
bool isHarmless(std::string_view extension) {
    return extension.starts_with('.') && extension.size() <= kLongestExtension &&
           isValidFileName(extension) && extension.find('\x7F') == std::string_view::npos;
}

ViewerStatus writeTemporaryPath(std::string_view extension, std::span<char> field) {
    if (!field.data() || field.empty()) return kCannotOpenFile;
    // After a later failure the caller finds an empty path, not old text.
    field[0] = '\0';
    const Result<std::string> directory = toDosPath(Workstation::privateDirectory());
    if (!directory) return kCannotOpenFile;
    std::string path;
    do {
        // Twenty random bits give five hex digits, as in vwr0a3f7.bmp. A name in use is drawn
        // again.
        path = joinPath(*directory, formatText("vwr%05x%s", randomNumber() & 0xFFFFF,
                                               isHarmless(extension) ? extension : kDefaultObjectExtension));
    } while (fileExists(path));
    return storeText(field, path) ? kOk : kCannotOpenFile;
}

}  // namespace

void deleteTemporaryView(VWRFILEINFO& info) {
    const std::uint32_t flags = info.allViewFlags() & (kViewTemporaryTree | kViewTemporaryFile);
    // Cleared before the early return and the deletion, so a second call does nothing.
    info.removeViewFlags(flags);
    if (flags == 0 || info.path[0] == '\0') return;
    VWRFILEDELETE(nullptr, info.path);
    // The full path has its dots resolved: C:\TEMP\..\OTHER is judged as C:\OTHER, which stays.
    if (const Result<std::string> path = fullPath(info.path); path && (flags & kViewTemporaryTree))
        removeEmptyDirectories(directoryOf(*path));
}

}  // namespace viewer

ViewerStatus VWROLETEMPFILEFROMSERVER(ATOM className, char* path, std::uint16_t size) {
    return viewer::writeTemporaryPath(viewer::extensionOfClass(GlobalGetAtomName(className)), {path, size});
}

// No size is passed, so the caller's buffer must hold kViewerPathSize characters.
ViewerStatus VWROLETEMPFILEFROMEXT(ATOM extension, char* path) {
    return viewer::writeTemporaryPath(GlobalGetAtomName(extension), {path, kViewerPathSize});
}

}  // namespace tamrel
