#include "files/walk.h"

#include "base/file_system.h"
#include "distkit/steps.h"

namespace tamrel {
namespace {

bool skipMark = false;

struct Walk {
    enum class Next { kStop, kSkip, kDescend };

    std::string_view pattern;
    std::uint16_t attributes;
    bool subdirectories;
    bool directoriesFirst;
    DL_ENUMPROC procedure;
    void* user;

    bool wantsOnlyDirectories() const { return attributes == attribute::kDirectory; }

    Next visit(const std::string& path, std::uint16_t found) const {
        const bool goesOn = procedure(path.c_str(), found, user) != 0;
        const bool skips = std::exchange(skipMark, false);
        return !goesOn ? Next::kStop : skips ? Next::kSkip : Next::kDescend;
    }

    /// These two answer false when the procedure has stopped the walk.
    bool walkEntry(const std::string& path, const FileInfo& entry) const {
        const bool isDirectory = entry.isDirectory() && !entry.isLink;
        if (isDirectory && !(attributes & attribute::kDirectory)) return true;
        const Next next = wantsOnlyDirectories()
                              ? Next::kDescend
                              : visit(path, entry.isLink ? attribute::kArchive : entry.attributes);
        if (next == Next::kDescend && isDirectory && subdirectories) return walkDirectory(path);
        return next != Next::kStop;
    }

    bool walkDirectory(const std::string& directory) const {
        if (directoriesFirst && wantsOnlyDirectories()) {
            const Next next = visit(directory, attribute::kDirectory);
            if (next != Next::kDescend || !subdirectories) return next != Next::kStop;
        }
        if (wantsOnlyDirectories()) {
            // Only the directories below have anything to tell.
            if (subdirectories)
                for (const std::string& name : listSubdirectories(directory, pattern).valueOr({}))
                    if (!walkDirectory(joinPath(directory, name))) return false;
        } else {
            for (const FileInfo& entry : listDirectory(directory, pattern).valueOr({}))
                if (!walkEntry(joinPath(directory, entry.name), entry)) return false;
        }
        return directoriesFirst || visit(directory, attribute::kDirectory) != Next::kStop;
    }
};

}  // namespace

void distkit::skipSubdirectories() {
    skipMark = true;
}

DlStatus DL_ENUMDIREX(const char* directory, const char* pattern, std::uint16_t attributes,
                      int subdirectories, int directoriesFirst, DL_ENUMPROC procedure, void* user) {
    if (!directory || !pattern || !procedure) return kDlBadArgument;
    skipMark = false;
    const Walk walk{pattern, attributes, subdirectories != 0, directoriesFirst != 0, procedure, user};
    return walk.walkDirectory(directory) ? kDlOk : kDlFailed;
}

DlStatus DL_ENUMDIR(const char* directory, const char* pattern, std::uint16_t attributes, int subdirectories,
                    DL_ENUMPROC procedure, void* user) {
    return DL_ENUMDIREX(directory, pattern, attributes, subdirectories, 1, procedure, user);
}

}  // namespace tamrel
