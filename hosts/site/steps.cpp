#include "steps.h"

#include <utility>

#include "base/file_system.h"

namespace tamrel::site {
namespace {

bool remaking = false;

/// A database goes with its pre-image file, which would otherwise be put back over the new one.
Status deleteWithItsPreImages(const std::string& path) {
    TAMREL_TRY(deleteFile(path));
    const Status preImages = deleteFile(path + ".pre");
    return preImages.error() == Error::kFileNotFound ? Status() : preImages;
}

}  // namespace

RemakingFiles::RemakingFiles(bool on) : outer_(std::exchange(remaking, remaking || on)) {}

RemakingFiles::~RemakingFiles() {
    remaking = outer_;
}

Status createIfMissing(const std::string& path, const std::function<Status()>& create) {
    const Result<FileInfo> existing = fileInfo(path);
    if (existing && !existing->isRegular) return Status::about(path, Error::kAlreadyExists);
    if (existing && !remaking) return {};
    if (existing) {
        TAMREL_TRY(deleteWithItsPreImages(path));
    } else if (existing.error() != Error::kFileNotFound) {
        return existing.status();
    }
    const Status status = create();
    if (!status.ok() && status.error() != Error::kAlreadyExists) deleteFile(path).ignore();
    return status;
}

}  // namespace tamrel::site
