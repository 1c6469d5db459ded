#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "base/file_system.h"
#include "host.h"

namespace tamrel {
namespace {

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

Status copyFile(std::string_view from, std::string_view to, const CopyOptions& options) {
    TAMREL_ASSIGN(File source, File::open(from));
    struct stat status;
    if (fstat(source.descriptor(), &status) != 0) return base::lastError(from);
    const bool isNew = !fileInfo(to);
    if (!isNew && options.ifExists == IfExists::kFail) return Status::about(to, Error::kAlreadyExists);

    TAMREL_ASSIGN(FileReplacement replacement, FileReplacement::begin(to));
    File& target = replacement.file();
    if (options.exact)
        base::copyOwnerAndMode(status, target);
    else if (isNew)
        fchmod(target.descriptor(), (status.st_mode & ACCESSPERMS) | S_IWUSR);
    TAMREL_TRY(copyContents(source, status.st_size, target, options));
    target.setModifiedTime(status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    if (options.ifExists == IfExists::kFail) return replacement.commitAsNew();
    return replacement.commit(options.exact ? ReadOnlyFile::kAllow : ReadOnlyFile::kRefuse);
}

}  // namespace tamrel
