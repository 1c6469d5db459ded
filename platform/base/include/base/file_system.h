#pragma once

// Files and directories by their DOS paths.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "base/export.h"
#include "base/file.h"
#include "base/status.h"

namespace tamrel {

/// DOS attributes. The host keeps only two: a file without write permission is read-only, and a directory
/// is exactly kDirectory. Every file has kArchive.
namespace attribute {
constexpr std::uint8_t kReadOnly = 0x01;
constexpr std::uint8_t kHidden = 0x02;
constexpr std::uint8_t kSystem = 0x04;
constexpr std::uint8_t kDirectory = 0x10;
constexpr std::uint8_t kArchive = 0x20;
}  // namespace attribute

struct FileInfo {
    std::string name;  ///< As the directory spells it.
    std::uint64_t size = 0;
    std::uint8_t attributes = 0;
    UnixTime modified = 0;
    std::uint32_t modifiedNanoseconds = 0;
    FileId id;
    bool isRegular = false;
    bool isLink = false;  ///< The other members describe what the link leads to. Walks do not follow it.
    bool isExecutable = false;

    bool isDirectory() const { return attributes & attribute::kDirectory; }
    bool isReadOnly() const { return attributes & attribute::kReadOnly; }
    DosTime dosTime() const { return DosTime::from(toLocalTime(modified)); }

    /// Two readings are equal while the file has been neither changed nor replaced.
    bool operator==(const FileInfo&) const = default;
};

TAMREL_API Result<FileInfo> fileInfo(std::string_view path);

/// A file that is looked at and then replaced, by a path that is looked up once for both: see
/// FileReplacement::begin().
class TAMREL_API FoundFile {
public:
    static FoundFile find(std::string_view path);
    /// As fileInfo() describes it.
    const Result<FileInfo>& info() const { return info_; }

    /// What a replacement takes from the look-up.
    struct Target;

private:
    friend class FileReplacement;
    FoundFile(std::string path, Result<FileInfo> info, std::shared_ptr<const Target> target)
        : path_(std::move(path)), info_(std::move(info)), target_(std::move(target)) {}

    std::string path_;
    Result<FileInfo> info_;
    std::shared_ptr<const Target> target_;  ///< None if a replacement could not begin there.
};

/// Of an open file, under the name by which it was opened.
TAMREL_API Result<FileInfo> fileInfo(const File& file);
/// Something that is not a directory.
TAMREL_API bool fileExists(std::string_view path);
/// As fileExists(), but the last name counts only as it is spelled, which spares a look through its
/// directory for the name in another case. For a caller to whom a file under another spelling may go unseen.
TAMREL_API bool fileExistsAsSpelled(std::string_view path);
TAMREL_API bool directoryExists(std::string_view path);
TAMREL_API bool isSameFile(std::string_view a, std::string_view b);
TAMREL_API bool canWriteTo(std::string_view path);

/// The entries whose names match, sorted by name, without "." and "..".
TAMREL_API Result<std::vector<FileInfo>> listDirectory(std::string_view directory,
                                                       std::string_view pattern = "*.*");

/// The names of the directories inside whose names match, sorted by name: not links, even to directories.
/// Spares a walk that looks for directories the look at each file.
TAMREL_API Result<std::vector<std::string>> listSubdirectories(std::string_view directory,
                                                               std::string_view pattern = "*.*");

/// Paths are looked up ignoring case, which lists a directory when a name is not there as spelled. While
/// one of these lives, a listing stays good for as long as the directory's stamp says that nobody else has
/// changed it, however recent the last change: so filling a directory lists it once, not for every new
/// name. For work that fills directories in which it alone is busy, such as a job.
class TAMREL_API ListingsKept {
public:
    ListingsKept();
    ~ListingsKept();
    ListingsKept(const ListingsKept&) = delete;
    ListingsKept& operator=(const ListingsKept&) = delete;
};

TAMREL_API Status setReadOnly(std::string_view path, bool readOnly);
TAMREL_API Status setExecutable(std::string_view path);
TAMREL_API Status setModifiedTime(std::string_view path, UnixTime time, std::uint32_t nanoseconds = 0);

/// kAlreadyExists if it does.
TAMREL_API Status createDirectory(std::string_view path);
/// With its missing parents; succeeds if it exists.
TAMREL_API Status createDirectories(std::string_view path);
/// kNotEmpty unless it is.
TAMREL_API Status removeDirectory(std::string_view path);
/// A directory and all below it, read-only files too. Links are removed, not followed.
TAMREL_API Status removeTree(std::string_view path);

/// kAccessDenied for a read-only file, kSharingViolation for an open one.
TAMREL_API Status deleteFile(std::string_view path, ReadOnlyFile readOnly = ReadOnlyFile::kRefuse);

/// Deletes the name of a file that this process holds open, which keeps its locks until it is closed: nobody
/// who opens the name meanwhile gets the file that goes.
TAMREL_API Status deleteHeldFile(const File& file);

/// Gives a file a second name, which must be free. Not every file system can.
TAMREL_API Status linkFile(std::string_view from, std::string_view to);

enum class IfExists { kFail, kReplace };

/// Renames a file or directory in one step. Neither file may be open. kNotSameDevice between file systems.
TAMREL_API Status renameFile(std::string_view from, std::string_view to, IfExists ifExists = IfExists::kFail,
                             ReadOnlyFile readOnly = ReadOnlyFile::kRefuse);

struct CopyOptions {
    IfExists ifExists = IfExists::kReplace;
    /// Called after each piece with the bytes copied so far; false cancels the copy with kCancelled.
    std::function<bool(std::uint64_t copied)> progress;
    std::size_t pieceSize = std::size_t{1} << 20;
    /// For a backup and its return: the copy gets the source's owner and mode, and replaces a read-only file.
    bool exact = false;
    /// For a file made from a template: a new copy gets the permissions of any new file, not the source's.
    bool asNewFile = false;
};

/// Copies contents and time, through a FileReplacement. A new file gets the source's permissions, but is
/// writable.
TAMREL_API Status copyFile(std::string_view from, std::string_view to, const CopyOptions& options = {});

/// Copies from one position to the other until the source ends, inside the host where it can.
TAMREL_API Status copyRest(File& from, File& to);
/// The same, but at most `most` bytes: answers how many, which may be less before the source's end, and is 0
/// only at its end.
TAMREL_API Result<std::size_t> copySome(File& from, File& to, std::size_t most);

/// Has the host begin to write the file out without waiting for it, so that a later sync of many files
/// finds most of the work done.
TAMREL_API void startWriteBack(const File& file);
/// Waits until the data of every file is on the disk, all written out before the first wait. The first
/// failure is the answer.
TAMREL_API Status syncTogether(std::span<File* const> files);

struct DiskSpace {
    std::uint64_t free = 0;
    std::uint64_t total = 0;
};
TAMREL_API Result<DiskSpace> diskSpace(std::string_view path);

}  // namespace tamrel
