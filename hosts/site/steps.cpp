#include "steps.h"

#include "base/file_system.h"

namespace tamrel::site {

Status createIfMissing(const std::string& path, const std::function<Status()>& create) {
    const Result<FileInfo> existing = fileInfo(path);
    if (existing) return existing->isRegular ? Status() : Status::about(path, Error::kAlreadyExists);
    if (existing.error() != Error::kFileNotFound) return existing.status();
    const Status status = create();
    if (!status.ok() && status.error() != Error::kAlreadyExists) deleteFile(path).ignore();
    return status;
}

}  // namespace tamrel::site
