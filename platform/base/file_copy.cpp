#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "base/file_system.h"
#include "host.h"

namespace tamrel {
namespace {

constexpr std::size_t kSmallPiece = 4096;

Status copyContents(File& source, std::uint64_t expectedSize, File& target, const CopyOptions& options) {
    const std::size_t pieceSize = std::min<std::uint64_t>(options.pieceSize, expectedSize + 1);
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(pieceSize);
    while (true) {
        TAMREL_ASSIGN(const std::size_t count, source.read({buffer.get(), pieceSize}));
        if (count == 0) return {};
        TAMREL_TRY(target.write({buffer.get(), count}));
        if (options.progress && !options.progress(target.position())) return Error::kCancelled;
        if (count < pieceSize) return {};
    }
}

}  // namespace

Status copyRest(File& from, File& to) {
    TAMREL_ASSIGN(const std::uint64_t size, from.size());
    TAMREL_TRY(base::passFaultSeam(to.path()));
    auto in = static_cast<off64_t>(from.position()), out = static_cast<off64_t>(to.position());
    const auto left = [&] { return size - std::min<std::uint64_t>(in, size); };
    while (left() > 0 && copy_file_range(from.descriptor(), &in, to.descriptor(), &out, left(), 0) > 0) {
    }
    from.seek(in);
    to.seek(out);
    // What the host would not copy goes through a buffer, which also brings out the reason for a failure.
    return copyContents(from, left() > 0 ? left() : kSmallPiece, to, {});
}

Result<std::size_t> copySome(File& from, File& to, std::size_t most) {
    TAMREL_TRY(base::passFaultSeam(to.path()));
    auto in = static_cast<off64_t>(from.position()), out = static_cast<off64_t>(to.position());
    if (const ssize_t count = copy_file_range(from.descriptor(), &in, to.descriptor(), &out, most, 0);
        count > 0) {
        from.seek(in);
        to.seek(out);
        return static_cast<std::size_t>(count);
    }
    // A host that would not copy, or that answers 0 before the end, as some do; the buffer also brings out
    // the reason for a failure.
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(most);
    TAMREL_ASSIGN(const std::size_t count, from.read({buffer.get(), most}));
    TAMREL_TRY(to.write({buffer.get(), count}));
    return count;
}

void startWriteBack(const File& file) {
    sync_file_range(file.descriptor(), 0, 0, SYNC_FILE_RANGE_WRITE);
}

Status syncTogether(std::span<File* const> files) {
    for (const File* const file : files) startWriteBack(*file);
    Status outcome;
    for (File* const file : files)
        if (Status status = file->sync(); outcome.ok()) outcome = std::move(status);
    return outcome;
}

Status copyFile(std::string_view from, std::string_view to, const CopyOptions& options) {
    TAMREL_ASSIGN(File source, File::open(from));
    struct stat status;
    if (fstat(source.descriptor(), &status) != 0) return base::lastError(from);
    const bool isNew = !fileInfo(to);
    if (!isNew && options.ifExists == IfExists::kFail) return Status::about(to, Error::kAlreadyExists);

    TAMREL_ASSIGN(FileReplacement replacement, FileReplacement::begin(to));
    File& target = replacement.file();
    if (options.exact) {
        base::copyOwnerAndMode(status, target);
    } else if (isNew) {
        if (!options.asNewFile) fchmod(target.descriptor(), (status.st_mode & ACCESSPERMS) | S_IWUSR);
        base::shareWithGroup(toHostPath(target.path()).valueOr({}));
    }
    TAMREL_TRY(options.progress ? copyContents(source, status.st_size, target, options)
                                : copyRest(source, target));
    target.setModifiedTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    if (options.ifExists == IfExists::kFail) return replacement.commitAsNew();
    return replacement.commit(options.exact ? ReadOnlyFile::kAllow : ReadOnlyFile::kRefuse);
}

}  // namespace tamrel
