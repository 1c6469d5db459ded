#include "renaming.h"

#include <sys/vfs.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <mutex>

#include "base/clock.h"
#include "base/faults.h"
#include "base/format.h"
#include "base/process.h"
#include "base/text.h"
#include "host.h"
#include "host_names.h"
#include "sharing.h"

namespace tamrel::base {
namespace {

// The file systems of an SMB client. Such a server refuses to rename onto a file that anybody has open, and
// the client then deletes the old file as it ends its last open, instead of replacing it.
constexpr long kSmbMagic = 0xFE534D42;
constexpr long kCifsMagic = 0xFF534D42;

bool isSmb(const HostPath& directory) {
    struct stat status;
    if (stat(directory.c_str(), &status) != 0) return false;
    static std::mutex mutex;
    static std::map<dev_t, bool> known;
    const std::lock_guard lock(mutex);
    if (const auto found = known.find(status.st_dev); found != known.end()) return found->second;
    struct statfs system;
    const bool smb =
        statfs(directory.c_str(), &system) == 0 &&
        (static_cast<long>(system.f_type) == kSmbMagic || static_cast<long>(system.f_type) == kCifsMagic);
    return known[status.st_dev] = smb;
}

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

/// One rename, counted as one write unless it undoes one that was.
enum class Counted { kYes, kNo };
Status renameOnce(const HostPath& from, const HostPath& to, IfExists ifExists, std::string_view subject,
                  Counted counted = Counted::kYes) {
    if (counted == Counted::kYes) TAMREL_TRY(passFaultSeam(subject));
    if (ifExists == IfExists::kReplace && emulatedFileServer().renameOntoOpenFails && isOpenAnywhere(to)) {
        // As the server's client does: the old file goes, and the new one stays where it was.
        unlink(to.c_str());
        return Status::about(subject, Error::kAccessDenied);
    }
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

bool isRegularFile(const HostPath& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool exists(const HostPath& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

/// The names of a replacement in progress, beside the file: the new one ready to take its name, and the old
/// one moved out of its way.
HostPath besideTarget(const HostPath& target, std::string_view suffix) {
    return {target.native + std::string(suffix)};
}
constexpr std::string_view kNewSuffix = "~NEW";
constexpr std::string_view kOldSuffix = "~OLD";
constexpr std::string_view kDeletedSuffix = "~DEL";

/// Past the fault seam: for what is left over once a change is complete.
void quietlyRemove(const HostPath& path) {
    const DirectoryChange change(path);
    if (unlink(path.c_str()) == 0) change.removed();
}

/// Deletes the old file of a replacement. A reader that has it open keeps it until it closes it, and an SMB
/// server keeps its name as long, where the next replacement would move its own old file. So it is moved to
/// a name of its own first; what a replacer that died left there goes when the next one needs the name.
void retire(const HostPath& old, const HostPath& aside, std::string_view subject) {
    Status moved = renameOnce(old, aside, IfExists::kFail, subject, Counted::kNo);
    if (moved.error() == Error::kAlreadyExists) {
        quietlyRemove(aside);
        moved = renameOnce(old, aside, IfExists::kFail, subject, Counted::kNo);
    }
    quietlyRemove(moved.ok() ? aside : old);
}

/// Deletes a leftover of a replacement that died, which was of no more use.
void deleteLeftover(const HostPath& path, std::string_view subject) {
    if (exists(path)) unlinkOnHost(path, subject).ignore();
}

}  // namespace

bool renamesOntoOpenFiles(const HostPath& directory) {
    return !emulatedFileServer().renameOntoOpenFails && !isSmb(directory);
}

Status renameOnHost(const HostPath& from, const HostPath& to, IfExists ifExists, std::string_view subject) {
    // Anything but a file is left for the host to refuse, as it refuses to put a file in place of a
    // directory.
    if (ifExists == IfExists::kReplace && !renamesOntoOpenFiles(parentOf(to)) && isRegularFile(to))
        return replaceHeld(from, to, nullptr, subject);
    return renameOnce(from, to, ifExists, subject);
}

Status unlinkOnHost(const HostPath& path, std::string_view subject) {
    TAMREL_TRY(passFaultSeam(subject, WriteKind::kDeletion));
    const DirectoryChange change(path);
    if (unlink(path.c_str()) != 0) return lastPathError(subject, path);
    change.removed();
    return {};
}

Status replaceHeld(const HostPath& from, const HostPath& target, const std::function<void()>& release,
                   std::string_view subject) {
    // Long enough for a client that keeps a closed file open on the server for a moment.
    constexpr std::int64_t kWaitMilliseconds = 5000;
    const HostPath ready = besideTarget(target, kNewSuffix);
    const HostPath old = besideTarget(target, kOldSuffix);
    // Whoever finds the name missing while both of these exist finishes the work (recoverReplacement()).
    // The new file gets its second name as a link where the host has links, so that its own name, which may
    // be all that a caller knows it by (a backup being put back), lasts until the work is done.
    deleteLeftover(ready, subject);
    TAMREL_TRY(passFaultSeam(subject));
    bool linked = false;
    {
        const DirectoryChange change(ready);
        linked = link(from.c_str(), ready.c_str()) == 0;
        if (linked) change.added();
    }
    if (!linked) TAMREL_TRY(renameOnce(from, ready, IfExists::kFail, subject, Counted::kNo));
    const auto undoReady = [&] {
        if (linked)
            quietlyRemove(ready);
        else
            renameOnce(ready, from, IfExists::kFail, subject, Counted::kNo).ignore();
    };
    deleteLeftover(old, subject);
    for (Backoff backoff(kWaitMilliseconds);;) {
        const Status moved = renameOnce(target, old, IfExists::kFail, subject);
        if (moved.ok()) break;
        // Moving a file that another has opened without letting it be deleted is refused for that while.
        if (moved.error() != Error::kAccessDenied || !backoff.wait()) {
            undoReady();
            return moved.error() == Error::kAccessDenied ? Status::about(subject, Error::kSharingViolation)
                                                         : moved;
        }
    }
    if (const Status placed = renameOnce(ready, target, IfExists::kFail, subject);
        !placed.ok() && !(placed.error() == Error::kFileNotFound && exists(target))) {
        if (renameOnce(old, target, IfExists::kFail, subject, Counted::kNo).ok()) undoReady();
        return placed;
    }
    if (release) release();
    // The work is done, so a failure to tidy up is no failure of it; the next one deletes what is left.
    if (linked) quietlyRemove(from);
    retire(old, besideTarget(target, kDeletedSuffix), subject);
    return {};
}

bool recoverReplacement(const HostPath& target) {
    if (renamesOntoOpenFiles(parentOf(target))) return false;
    const HostPath ready = besideTarget(target, kNewSuffix);
    const HostPath old = besideTarget(target, kOldSuffix);
    if (!exists(old) || !exists(ready) || exists(target)) return false;
    const std::string subject = utf8ToAnsi(target.native);
    if (!renameOnce(ready, target, IfExists::kFail, subject).ok() && !exists(target)) return false;
    retire(old, besideTarget(target, kDeletedSuffix), subject);
    return true;
}

Status renameOntoHeld(const HostPath& from, const HostPath& target, FileId held,
                      const std::function<void()>& release, std::string_view subject) {
    if (!renamesOntoOpenFiles(parentOf(target))) return replaceHeld(from, target, release, subject);
    // Long enough for a client that keeps a closed file open on the server for a moment.
    constexpr std::int64_t kReaderWaitMilliseconds = 5000;
    Status status = renameOnce(from, target, IfExists::kReplace, subject);
    if (status.error() != Error::kAccessDenied) return status;
    if (access(parentOf(target).c_str(), W_OK) != 0) return status;
    release();
    for (Backoff backoff(kReaderWaitMilliseconds);;) {
        if (!leadsTo(target, held)) return Status::about(subject, Error::kSharingViolation);
        status = renameOnce(from, target, IfExists::kReplace, subject);
        if (status.error() != Error::kAccessDenied) return status;
        if (!backoff.wait()) return Status::about(subject, Error::kSharingViolation);
    }
}

}  // namespace tamrel::base
