#include "renaming.h"

#include <unistd.h>

#include <cstdio>

#include "base/clock.h"
#include "base/faults.h"
#include "host.h"
#include "host_names.h"
#include "sharing.h"

namespace tamrel::base {
namespace {

int renameWithoutReplacing(const HostPath& from, const HostPath& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;

    // Some file servers lack that call. A new link is as safe; without links only a look beforehand is left.
    if (link(from.c_str(), to.c_str()) == 0) return unlink(from.c_str());
    if (errno == EEXIST || access(to.c_str(), F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.c_str(), to.c_str());
}

}  // namespace

Status renameOnHost(const HostPath& from, const HostPath& to, IfExists ifExists, std::string_view subject) {
    TAMREL_TRY(passFaultSeam(subject));
    if (emulatedFileServer().renameOntoOpenFails &&
        (isOpenAnywhere(from) || (ifExists == IfExists::kReplace && isOpenAnywhere(to))))
        return Status::about(subject, Error::kAccessDenied);
    const DirectoryChange source(from);
    std::optional<DirectoryChange> otherDirectory;
    if (parentOf(from) != parentOf(to)) otherDirectory.emplace(to);
    const int result = ifExists == IfExists::kReplace ? std::rename(from.c_str(), to.c_str())
                                                      : renameWithoutReplacing(from, to);
    if (result != 0) return lastPathError(subject, to);
    if (otherDirectory) {
        source.removed();
        otherDirectory->added();
    } else {
        source.renamedTo(to);
    }
    return {};
}

Status unlinkOnHost(const HostPath& path, std::string_view subject) {
    TAMREL_TRY(passFaultSeam(subject, WriteKind::kDeletion));
    const DirectoryChange change(path);
    if (unlink(path.c_str()) != 0) return lastPathError(subject, path);
    change.removed();
    return {};
}

Status renameOntoHeld(const HostPath& from, const HostPath& target, FileId held,
                      const std::function<void()>& release, std::string_view subject) {
    // Long enough for a client that keeps a closed file open on the server for a moment.
    constexpr std::int64_t kReaderWaitMilliseconds = 5000;
    Status status = renameOnHost(from, target, IfExists::kReplace, subject);
    if (status.error() != Error::kAccessDenied) return status;
    if (access(parentOf(target).c_str(), W_OK) != 0) return status;
    release();
    for (Backoff backoff(kReaderWaitMilliseconds);;) {
        if (!leadsTo(target, held)) return Status::about(subject, Error::kSharingViolation);
        status = renameOnHost(from, target, IfExists::kReplace, subject);
        if (status.error() != Error::kAccessDenied) return status;
        if (!backoff.wait()) return Status::about(subject, Error::kSharingViolation);
    }
}

}  // namespace tamrel::base
