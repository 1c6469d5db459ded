#include "steps.h"

#include "base/file.h"
#include "base/file_system.h"

namespace tamrel::site {
namespace {

/// Beside a file while it is being made. Where a creation was cut off, the file it leaves is not whole.
std::string markOf(const std::string& path) {
    return path + ".making";
}

/// A database's pre-image file, which must not outlive it to be applied to the next one of that name.
std::string preImagesOf(const std::string& path) {
    return path + ".pre";
}

Status deleteIfThere(const std::string& path) {
    const Status status = deleteFile(path);
    return status.error() == Error::kFileNotFound ? Status() : status;
}

}  // namespace

Status createIfMissing(const std::string& path, const std::function<Status()>& create) {
    const std::string mark = markOf(path);
    if (fileExists(mark)) {
        TAMREL_TRY(deleteIfThere(path));
        TAMREL_TRY(deleteIfThere(preImagesOf(path)));
    } else {
        const Result<FileInfo> existing = fileInfo(path);
        if (existing) return existing->isRegular ? Status() : Status::about(path, Error::kAlreadyExists);
        if (existing.error() != Error::kFileNotFound) return existing.status();
        TAMREL_TRY(File::open(mark, {Access::kWrite, Deny::kNone, Creation::kCreateAlways}));
    }
    const Status status = create();
    // The mark stays with what could not be deleted.
    if (!status.ok() && status.error() != Error::kAlreadyExists && !deleteIfThere(path).ok()) return status;
    TAMREL_TRY(deleteIfThere(mark));
    return status;
}

}  // namespace tamrel::site
