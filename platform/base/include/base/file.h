#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/clock.h"
#include "base/descriptor.h"
#include "base/drives.h"
#include "base/export.h"
#include "base/status.h"

namespace tamrel {

enum class Access { kRead, kWrite, kReadWrite };

/// What other opens, in any process, are refused (kSharingViolation) while this one lasts.
enum class Deny { kNone, kRead, kWrite, kAll };

enum class Creation {
    kOpenExisting,
    kOpenOrCreate,
    kCreateNew,     ///< kAlreadyExists if it does.
    kCreateAlways,  ///< Empties an existing file, but only once the sharing modes have allowed the open.
};

struct OpenMode {
    Access access = Access::kRead;
    Deny deny = Deny::kNone;
    Creation creation = Creation::kOpenExisting;
    bool ownerOnly = false;  ///< A file that this creates can be read by nobody else.
};

/// Tells files apart, whatever they are called.
struct FileId {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    auto operator<=>(const FileId&) const = default;
};

struct ByteRange {
    std::uint64_t offset = 0;
    std::uint64_t length = 1;
};

/// Whether a read-only file may be deleted or replaced.
enum class ReadOnlyFile { kRefuse, kAllow };

enum class LockKind { kShared, kExclusive };

/// An open regular file. While it is open, the suite can neither delete, rename nor replace it.
///
/// Byte-range locks belong to this open, so two opens in one process exclude each other as two workstations
/// do. They end with the open or the process. A file server keeps each lock as it was asked for: it neither
/// converts one in place nor splits one by a partial unlock, and may refuse reads and writes over bytes that
/// another open has locked. So lock ranges that do not overlap the locks that this open holds, and unlock
/// whole ones; an unlock of a range ends each of this open's locks inside it, all in one call. A read-only
/// open can take shared locks only.
class TAMREL_API File {
public:
    File() = default;

    static Result<File> open(std::string_view path, OpenMode mode = {});
    /// A new file for reading and writing, named `prefix`, some hex digits and `.extension`, in 8.3 form.
    static Result<File> createUnique(std::string_view directory, std::string_view prefix,
                                     std::string_view extension = "TMP", bool ownerOnly = false);

    bool isOpen() const { return descriptor_.isOpen(); }
    bool isWritable() const { return writable_; }
    /// The full path under which it was opened.
    const std::string& path() const { return path_; }
    FileId id() const { return id_; }
    int descriptor() const { return descriptor_.number(); }
    void close() {
        descriptor_.close();
        locks_.clear();
    }

    /// Answers the count read, which is less than asked only at the end of the file.
    Result<std::size_t> readAt(std::uint64_t offset, ByteSpan buffer) const;
    /// kEndOfFile unless the buffer is filled.
    Status readExactlyAt(std::uint64_t offset, ByteSpan buffer) const;
    Status writeAt(std::uint64_t offset, ByteView bytes);

    /// The same, at a position that moves along.
    Result<std::size_t> read(ByteSpan buffer);
    Status write(ByteView bytes);
    void seek(std::uint64_t position) { position_ = position; }
    std::uint64_t position() const { return position_; }

    Result<std::uint64_t> size() const;
    /// Cuts the file, or lengthens it with a hole.
    Status resize(std::uint64_t size);
    /// Waits until the data is on the disk.
    Status sync();

    /// For a file that is being made. The host may refuse any of these, as some file servers do, and the
    /// contents are no worse for it. A later write changes the time again.
    void setModifiedTime(UnixTime time, std::uint32_t nanoseconds = 0);
    void setReadOnly(bool readOnly);
    void takeModeOf(const File& model);

    /// Does not wait: kLockViolation if another open holds a lock in the way. A lock that this open holds
    /// already costs nothing.
    Status tryLock(ByteRange range, LockKind kind = LockKind::kExclusive);
    Status unlock(ByteRange range);
    /// Whether tryLock would be refused, found out by trying it and undoing that at once: the hosts' own
    /// lock tests are not to be trusted over a network.
    /// Only the parts of the range that this open holds nothing of are tried, so a sharer of its own shared
    /// lock goes unseen; an open that cannot lock exclusively tries a shared lock, which finds every
    /// exclusive holder, and has only the host's test for the sharers, which sees those of this machine at
    /// best.
    Result<bool> isLockedByOther(ByteRange range, LockKind kind = LockKind::kExclusive) const;

private:
    friend class FileReplacement;

    /// These two are for a caller that has looked up the path already. An open that is not announced takes
    /// no part in the sharing modes, which spares a file server the calls for a file that nobody else knows.
    static Result<File> openAt(const HostPath& hostPath, std::string_view path, OpenMode mode,
                               bool announced = true);
    static Result<File> createUniqueIn(const HostPath& hostDirectory, std::string_view directory,
                                       std::string_view prefix, std::string_view extension, bool ownerOnly,
                                       bool announced = true);

    struct HeldLock {
        ByteRange range;
        LockKind kind;
    };
    bool holdsAnyOf(ByteRange range) const;
    /// Whether the server takes a lock over one that this open holds as a second lock, and an unlock of
    /// part of a lock as one of all of it, as an SMB server does: such locks and unlocks are refused.
    bool stacksLocks() const;
    /// Whether a file server would refuse the transfer for the locks over it.
    bool isBarred(std::uint64_t offset, std::size_t length, bool writing) const;
    /// Forgets what this open holds in the range, keeping the rest of each lock.
    void forget(ByteRange range);

    Descriptor descriptor_;
    std::vector<HeldLock> locks_;  ///< As they were asked for.
    std::string path_;
    FileId id_;
    std::uint64_t position_ = 0;
    bool writable_ = false;
    bool lockable_ = false;  ///< The host lets this open try exclusive locks.
};

class FoundFile;

/// Replaces or creates a file in one step. The new contents are written beside it; until commit(), and if
/// that fails, the old file is untouched and the new one is removed with this object.
class TAMREL_API FileReplacement {
public:
    static Result<FileReplacement> begin(std::string_view path);
    /// Writes under the file's name with another extension. A leftover of that name is deleted, unless it is
    /// open.
    static Result<FileReplacement> begin(std::string_view path, std::string_view draftExtension);
    /// As begin(path), where the caller has looked the path up already: the file is put where it was found.
    static Result<FileReplacement> begin(const FoundFile& target);
    FileReplacement(FileReplacement&& other) noexcept;
    ~FileReplacement();

    /// The new file. A commit closes it.
    File& file() { return file_; }

    /// Syncs and renames. The file keeps the old one's owner and mode. Refused if the old one is open.
    Status commit(ReadOnlyFile readOnly = ReadOnlyFile::kRefuse);
    /// Syncs and renames, but kAlreadyExists if there is a file of that name.
    Status commitAsNew();
    /// As commit(), for a caller that keeps others out by holding the old file open with Deny::kAll. Where
    /// the host cannot rename onto an open file, the old one is moved aside first, and closed once the new
    /// one is in place.
    Status commitOver(File& old);
    /// For a caller that has synced the new file itself, together with others, and has written nothing
    /// since: the commit does not sync it again.
    void markSynced() { isSynced_ = true; }

private:
    FileReplacement(std::string target, File file, std::string hostFile, std::string hostTarget = {})
        : target_(std::move(target)),
          file_(std::move(file)),
          hostFile_(std::move(hostFile)),
          hostTarget_(std::move(hostTarget)) {}
    Status sync();
    /// In the directory, by the caller's naming if there is one.
    static Result<File> createDraft(const HostPath& hostDirectory, std::string_view directory);
    /// Where the target was found when this began, or else where it is now.
    Result<HostPath> hostTarget() const;
    Status publish(const HostPath& target, bool replace);
    /// Gives the closed draft a name that nobody else will choose.
    Status moveAside();

    std::string target_;
    File file_;
    std::string hostFile_;    ///< Empty once there is nothing to remove.
    std::string hostTarget_;  ///< Empty if it is to be looked up at the commit.
    bool isSynced_ = false;
};

/// While one lives, the drafts of this thread's replacements take the names that it gives, for a caller that
/// lists its drafts before it makes them, and so can tell those that a death leaves from anybody's files.
class TAMREL_API DraftNaming {
public:
    /// A name for a draft in the directory (a full path), in 8.3 form; none for a name of the draft's own.
    /// Asked again if the name is taken, with the name that was: a file that is not the draft's own.
    using Namer =
        std::function<std::optional<std::string>(std::string_view directory, std::string_view taken)>;

    explicit DraftNaming(Namer namer);
    ~DraftNaming();
    DraftNaming(const DraftNaming&) = delete;
    DraftNaming& operator=(const DraftNaming&) = delete;

private:
    Namer outer_;
};

constexpr std::size_t kDefaultReadLimit = std::size_t{256} << 20;

/// A whole file. It takes no part in the sharing modes, so it never stands in a replacement's way.
TAMREL_API Result<Bytes> readFile(std::string_view path, std::size_t sizeLimit = kDefaultReadLimit);
TAMREL_API Result<std::string> readTextFile(std::string_view path);
/// Creates or replaces a file through a FileReplacement.
TAMREL_API Status writeFile(std::string_view path, ByteView contents);
inline Status writeFile(std::string_view path, std::string_view contents) {
    return writeFile(path, asBytes(contents));
}
/// Adds to the end of a file, creating it if need be.
TAMREL_API Status appendToFile(std::string_view path, std::string_view text);

}  // namespace tamrel
