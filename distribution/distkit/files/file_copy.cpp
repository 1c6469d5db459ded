#include "files/file_copy.h"

#include <functional>
#include <memory>

#include "base/file_system.h"
#include "distkit/packing.h"
#include "files/backup.h"
#include "files/fingerprint.h"
#include "files/paths.h"
#include "log/reporting.h"
#include "packing/file_time.h"

namespace tamrel::distkit {
namespace {

/// Hosts see the size of the blocks that they are told of.
constexpr std::size_t kBlockSize = 32'767;

struct Source {
    File file;
    FileInfo info;
};

std::optional<Source> openSource(DL_CONTEXT& context, const std::string& path) {
    Result<File> file = File::open(path);
    if (Result<FileInfo> info = file ? fileInfo(*file) : file.status())
        return Source{*std::move(file), *std::move(info)};
    fail(context, kCannotOpen, path);
    return std::nullopt;
}

bool announce(DL_CONTEXT& context, const std::string& source, const std::string& destination) {
    return mayGoOn(context, kDlFileStarts, 0, toParam(source.c_str()), toParam(destination.c_str()));
}

/// False if the host cancels, if either side fails, or if the source changes its length meanwhile.
bool transfer(DL_CONTEXT& context, Source& source, const std::function<bool(ByteView)>& write) {
    const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kBlockSize);
    while (true) {
        const Result<std::size_t> count = source.file.read({buffer.get(), kBlockSize});
        if (!count ||
            !mayGoOn(context, kDlBlockCopied, static_cast<std::uint16_t>(*count),
                     static_cast<LPARAM>(source.file.position()), static_cast<LPARAM>(source.info.size)))
            return false;
        if (!write({buffer.get(), *count})) return false;
        if (*count < kBlockSize) return source.file.position() == source.info.size;
    }
}

/// Makes the directory and its missing parents, and logs each for the undo.
bool makeDirectories(DL_CONTEXT& context, const std::string& directory) {
    if (directoryExists(directory)) return true;
    if (fileNameOf(directory).empty() || !makeDirectories(context, directoryOf(directory))) return false;
    if (!createDirectory(directory).ok()) return false;
    logChange(context, LogType::kMakeDirectory, directory);
    return true;
}

/// The new file is written beside the old one, which stays where it is until the very last step.
class DiskCopy {
public:
    DiskCopy(DL_CONTEXT& context, const std::string& destination)
        : context_(context), destination_(destination), old_(fileInfo(destination)) {}

    void run(const std::string& sourcePath) {
        if (old_ && !hasCopyOption(context_, CopyAction::kReplace)) return;
        std::optional<Source> source = openSource(context_, sourcePath);
        if (!source) return;
        if (old_ && old_->id == source->info.id) return fail(context_, kSameFile, sourcePath);
        if ((old_ && keepsOldFile(source->info)) || !findLoggedPath()) return;

        if (announce(context_, sourcePath, destination_)) {
            if (!makeDirectory()) return;
            if (!writeAndCommit(*source) && !context_.hasFailed())
                fail(context_, kCannotCreate, destination_);
        }
        if (!isLogged_) logWithoutBackup();
        if (context_.has(kDlCancelled)) log(context_, kCopyCancelled, sourcePath);
    }

private:
    bool keepsOldFile(const FileInfo& source) const {
        if (old_->isReadOnly() && !hasCopyOption(context_, CopyAction::kReplaceReadOnly)) return true;
        return hasCopyOption(context_, CopyAction::kOnlyNewer) && source.dosTime() <= old_->dosTime();
    }

    bool findLoggedPath() {
        Result<std::string> path =
            loggablePath(old_ ? joinPath(directoryOf(destination_), old_->name) : destination_);
        if (path)
            logged_ = *std::move(path);
        else
            fail(context_, path.error() == Error::kTooLong ? kDestinationTooLong : kCannotCreate,
                 destination_);
        return !context_.hasFailed();
    }

    bool makeDirectory() {
        if (old_.error() != Error::kPathNotFound) return true;
        if (makeDirectories(context_, directoryOf(logged_))) return true;
        fail(context_, kCannotCreateDirectory, directoryOf(destination_));
        return false;
    }

    bool writeAndCommit(Source& source) {
        if (old_ && !old_->isRegular) return false;
        Result<FileReplacement> draft = FileReplacement::begin(destination_);
        if (!draft) return false;
        File& file = draft->file();
        if (!old_) file.takeModeOf(source.file);
        if (!fill(file, source)) return false;

        const FileInfo& dated = modelFor(CopyAction::kKeepTime, source);
        file.setModifiedTime(dated.modified, dated.modifiedNanoseconds);
        fingerprint_ = fingerprintOf(file);
        if (!old_) return draft->commitAsNew().ok();
        file.setReadOnly(modelFor(CopyAction::kKeepAttributes, source).isReadOnly());
        return backUp() && draft->commit(ReadOnlyFile::kAllow).ok();
    }

    bool fill(File& file, Source& source) {
        if (!context_.notify) return copyRest(source.file, file).ok() && file.position() == source.info.size;
        return transfer(context_, source, [&](ByteView block) { return file.write(block).ok(); });
    }

    const FileInfo& modelFor(CopyAction::Option keeps, const Source& source) const {
        return old_ && hasCopyOption(context_, keeps) ? *old_ : source.info;
    }

    /// Logged before the file is replaced, so that an undo finds the backup even if the run dies.
    bool backUp() {
        if (!keepsBackups(context_)) return true;
        const bool byCopying = hasCopyOption(context_, CopyAction::kLocal);
        const auto backup =
            makeBackup(context_, logged_, byCopying ? BackupMethod::kCopy : BackupMethod::kSecondName);
        isLogged_ = true;
        if (!backup) return false;
        if (logChange(context_, LogType::kCopy, logged_, *backup, fingerprint_)) return true;
        dropUnloggedBackup(*backup);
        return false;
    }

    /// An undo deletes the file of a Copy record without a backup, so that must be none but the job's own.
    /// A copy that failed or was cancelled has replaced nothing: the old file is still in its place.
    void logWithoutBackup() {
        const bool madeNothing = context_.hasFailed();
        logChange(context_, old_ && !madeNothing ? LogType::kReplace : LogType::kCopy, logged_, {},
                  madeNothing ? kLogUndone : fingerprint_);
    }

    DL_CONTEXT& context_;
    const std::string& destination_;
    const Result<FileInfo> old_;
    std::string logged_;
    std::uint32_t fingerprint_ = 0;
    bool isLogged_ = false;
};

/// A file that fails is left without its closing record, which tells the unpacking that it is not whole.
bool pack(DL_CONTEXT& context, Source& source, const std::string& name) {
    if (DL_FILESETATTR(&context, name.c_str(), 0) != kDlOk) return false;
    const DlFileHandle file = DL_FILECREATE(&context, name.c_str(), 0);
    const auto write = [&](ByteView block) {
        return DL_FILEWRITE(&context, file, block.data(), static_cast<std::uint32_t>(block.size())) ==
               block.size();
    };
    const DL_FILETIME time = toFileTime(source.info.modified, source.info.modifiedNanoseconds);
    return file != kDlNoFile && transfer(context, source, write) &&
           DL_FILELENGTH(&context, file) == source.info.size &&
           DL_FILESETTIME(&context, file, 0, &time) == kDlOk && DL_FILECLOSE(&context, file) == kDlOk &&
           DL_FILESETATTR(&context, name.c_str(), source.info.attributes) == kDlOk;
}

}  // namespace

bool hasCopyOption(const DL_CONTEXT& context, CopyAction::Option option) {
    return context.action && (context.action->as<CopyAction>().options & option) != 0;
}

void copyToDisk(DL_CONTEXT& context, const std::string& source, const std::string& destination) {
    DiskCopy(context, destination).run(source);
}

void copyToTransferFile(DL_CONTEXT& context, const std::string& sourcePath, const std::string& name) {
    std::optional<Source> source = openSource(context, sourcePath);
    if (!source || (announce(context, sourcePath, name) && pack(context, *source, name))) return;
    if (context.has(kDlCancelled))
        log(context, kCopyCancelled, sourcePath);
    else
        fail(context, kCannotCreate, name);
}

}  // namespace tamrel::distkit
