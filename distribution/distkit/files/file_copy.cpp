#include "files/file_copy.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "base/file_system.h"
#include "distkit/log.h"
#include "distkit/packing.h"
#include "files/backup.h"
#include "files/drafts.h"
#include "files/fingerprint.h"
#include "files/paths.h"
#include "log/queue_change.h"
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
    // Logged first, so that a death leaves no directory that an undo would not remove. A record whose
    // directory never came finds nothing to remove.
    std::optional<TDQ_LOGRECORD> record;
    logChange(context, LogType::kMakeDirectory, directory, {}, 0, &record);
    if (createDirectory(directory).ok()) return true;
    if (record) DL_LOGRECORDDELETE(&context, &*record);
    return false;
}

/// Hosts are told of each block as by a copy through a buffer, while the host system copies many blocks in
/// one call. A cancel then leaves a little more in the new file, which goes with it.
bool transferInside(DL_CONTEXT& context, Source& source, File& target) {
    constexpr std::size_t kPiece = 32 * kBlockSize;
    std::uint64_t told = 0;
    bool ended = false;
    while (true) {
        if (source.file.position() - told < kBlockSize && !ended) {
            const Result<std::size_t> count = copySome(source.file, target, kPiece);
            if (!count) return false;
            // The host may copy less than asked before the end, as a server's own copy may.
            ended = *count == 0 || source.file.position() >= source.info.size;
        }
        const auto block =
            static_cast<std::uint16_t>(std::min<std::uint64_t>(kBlockSize, source.file.position() - told));
        told += block;
        if (!mayGoOn(context, kDlBlockCopied, block, static_cast<LPARAM>(told),
                     static_cast<LPARAM>(source.info.size)))
            return false;
        if (block < kBlockSize) return told == source.info.size;
    }
}

/// The new file is written beside the old one, which stays where it is until the very last step. Inside a
/// batch, that step waits until the batch's other files are written too.
}  // namespace

class DiskCopy {
public:
    DiskCopy(DL_CONTEXT& context, std::string destination)
        : context_(context), destination_(std::move(destination)), found_(FoundFile::find(destination_)) {}

    /// `self` owns this, and gives it to the context's batch if it waits there.
    void run(const std::string& sourcePath, std::unique_ptr<DiskCopy>& self) {
        if (old_ && !hasCopyOption(context_, CopyAction::kReplace)) return;
        std::optional<Source> source = openQuietly(sourcePath);
        // Whatever is logged about this file comes after the records of the files before it, and nothing
        // is if one of those fails.
        if ((!source || !isPlain(*source)) && !publishEarlierCopies()) return;
        if (!source) return fail(context_, kCannotOpen, sourcePath);
        if (old_ && old_->id == source->info.id) return fail(context_, kSameFile, sourcePath);
        if ((old_ && keepsOldFile(source->info)) || !findLoggedPath()) return;

        if (announce(context_, sourcePath, destination_)) {
            if (!makeDirectory()) return;
            if (write(*source)) {
                if (context_.copyBatch) return context_.copyBatch->add(std::move(self));
                if (commit()) return finish();
            }
            if (!publishEarlierCopies()) return;
            if (!context_.hasFailed()) fail(context_, kCannotCreate, destination_);
        } else if (!publishEarlierCopies()) {
            return;
        }
        finish();
        if (context_.has(kDlCancelled)) log(context_, kCopyCancelled, sourcePath);
    }

    File& draft() { return draft_->file(); }
    void markSynced() { draft_->markSynced(); }

    /// Puts the written file in place and logs it. False if it failed the job.
    bool putInPlace() {
        const bool done = commit();
        if (!done && !context_.hasFailed()) fail(context_, kCannotCreate, destination_);
        finish();
        return done;
    }

    // The steps of a batch that is logged ahead: each copy chooses a name for the backup of the file that it
    // replaces, all their records go in as one change, and then each saves the old file and is put in place.
    // So every record is in the log before the file that it names, and no backup is made that the log does
    // not know of: an undo after a crash meanwhile finds each file either as the job left it or as it was.

    /// Chooses the backup's name, which no other copy in `taken` has. False if there is none, and `failure`
    /// is the file.
    bool chooseBackup(std::set<std::string>& taken, std::string& failure) {
        if (!old_ || !keepsBackups(context_)) return true;
        backup_ = chooseBackupName(context_, logged_, taken);
        if (!backup_) {
            failure = logged_;
            return false;
        }
        taken.insert(toUpper(*backup_));
        return true;
    }

    /// Makes the backup that the record names. False if that fails, and `failure` is the name.
    bool saveOld(std::string& failure) {
        if (!backup_) return true;
        const bool byCopying = hasCopyOption(context_, CopyAction::kLocal);
        backupMade_ = saveBackup(context_, logged_, *backup_,
                                 byCopying ? BackupMethod::kCopy : BackupMethod::kSecondName)
                          .ok();
        if (!backupMade_) failure = *backup_;
        return backupMade_;
    }

    /// The record, if it went in, is taken back: its backup's name may be somebody else's file by now.
    void reportBackupFailure(const std::string& failure) {
        withdraw();
        isLogged_ = true;
        fail(context_, kCannotBackUp, failure);
    }

    /// Logs what putting the file in place will do. False if that fails the job: the file is left as it was.
    bool logAhead() {
        isLogged_ = true;
        const LogType type = old_ && !backup_ ? LogType::kReplace : LogType::kCopy;
        if (logChange(context_, type, logged_, backup_.value_or(""), fingerprint_, &record_)) return true;
        backup_.reset();
        return false;
    }

    /// As its record says already.
    bool placeLogged() {
        placed_ = old_ ? draft_->commit(ReadOnlyFile::kAllow).ok() : draft_->commitAsNew().ok();
        return placed_;
    }

    /// The old file is still in place. Without a backup, the record would say that the copy is.
    void reportPlacingFailure() {
        if (!backup_) withdraw();
        fail(context_, kCannotCreate, destination_);
        if (!backup_) logChange(context_, LogType::kCopy, logged_, {}, kLogUndone);
    }

    /// For a copy that is dropped: takes back its backup, and then its record. A record whose backup is gone
    /// leaves the file to an undo as it is, which is as it was.
    void withdraw() {
        if (backupMade_) dropUnloggedBackup(*backup_);
        backupMade_ = false;
        if (record_ && DL_LOGRECORDDELETE(&context_, &*record_) != kDlOk) return;
        record_.reset();
        backup_.reset();
    }

    const std::string& destination() const { return destination_; }
    bool hasBackup() const { return backup_.has_value(); }
    const std::string& loggedPath() const { return logged_; }

private:
    /// Copies whose every step can wait for the batch: a file that will neither be passed over nor fail
    /// before it is written.
    bool isPlain(const Source& source) const {
        if (old_ && (old_->id == source.info.id || keepsOldFile(source.info) || !old_->isRegular))
            return false;
        return old_ || old_.error() == Error::kFileNotFound;
    }

    /// False if one of them failed the job.
    bool publishEarlierCopies() { return !context_.copyBatch || context_.copyBatch->publish(); }

    static std::optional<Source> openQuietly(const std::string& path) {
        Result<File> file = File::open(path);
        if (Result<FileInfo> info = file ? fileInfo(*file) : file.status())
            return Source{*std::move(file), *std::move(info)};
        return std::nullopt;
    }

    bool keepsOldFile(const FileInfo& source) const {
        if (old_->isReadOnly() && !hasCopyOption(context_, CopyAction::kReplaceReadOnly)) return true;
        return hasCopyOption(context_, CopyAction::kOnlyNewer) && source.dosTime() <= old_->dosTime();
    }

    bool findLoggedPath() {
        Result<std::string> path =
            loggablePath(old_ ? joinPath(directoryOf(destination_), old_->name) : destination_);
        if (path) {
            logged_ = *std::move(path);
            return true;
        }
        if (publishEarlierCopies())
            fail(context_, path.error() == Error::kTooLong ? kDestinationTooLong : kCannotCreate,
                 destination_);
        return false;
    }

    bool makeDirectory() {
        if (old_.error() != Error::kPathNotFound) return true;
        if (makeDirectories(context_, directoryOf(logged_))) return true;
        fail(context_, kCannotCreateDirectory, directoryOf(destination_));
        return false;
    }

    /// The whole new file beside the old one, with its time and attributes.
    bool write(Source& source) {
        if (old_ && !old_->isRegular) return false;
        // The look-up that found the old file serves, unless the directories have been made since.
        Result<FileReplacement> draft = old_.error() == Error::kPathNotFound
                                            ? FileReplacement::begin(destination_)
                                            : FileReplacement::begin(found_);
        if (!draft) return false;
        File& file = draft->file();
        if (!old_) file.takeModeOf(source.file);
        if (!fill(file, source)) return false;

        const FileInfo& dated = modelFor(CopyAction::kKeepTime, source.info);
        file.setModifiedTime(dated.modified, dated.modifiedNanoseconds);
        fingerprint_ = fingerprintOf(file);
        if (old_) file.setReadOnly(modelFor(CopyAction::kKeepAttributes, source.info).isReadOnly());
        if (context_.copyBatch) startWriteBack(file);
        draft_.emplace(*std::move(draft));
        return true;
    }

    bool commit() {
        placed_ = old_ ? backUp() && draft_->commit(ReadOnlyFile::kAllow).ok() : draft_->commitAsNew().ok();
        return placed_;
    }

    void finish() {
        if (!isLogged_) logWithoutBackup();
    }

    bool fill(File& file, Source& source) {
        if (!context_.notify) return copyRest(source.file, file).ok() && file.position() == source.info.size;
        return transferInside(context_, source, file);
    }

    const FileInfo& modelFor(CopyAction::Option keeps, const FileInfo& source) const {
        return old_ && hasCopyOption(context_, keeps) ? *old_ : source;
    }

    /// Logged before it is made, and so before the file is replaced: an undo finds the backup even if the run
    /// dies, and no backup is left that the log does not name.
    bool backUp() {
        if (!keepsBackups(context_)) return true;
        isLogged_ = true;
        std::set<std::string> none;
        std::string failure;
        if (!chooseBackup(none, failure)) {
            fail(context_, kCannotBackUp, failure);
            return false;
        }
        if (!logChange(context_, LogType::kCopy, logged_, *backup_, fingerprint_, &record_)) {
            backup_.reset();
            return false;
        }
        if (saveOld(failure)) return true;
        reportBackupFailure(failure);
        return false;
    }

    /// An undo deletes the file of a Copy record without a backup, so that must be none but the job's own.
    /// A copy that failed or was cancelled has replaced nothing: the old file is still in its place.
    void logWithoutBackup() {
        // Without a backup logged, an old file is replaced only once the copy is in its place.
        const bool madeNothing = !placed_;
        logChange(context_, old_ && placed_ ? LogType::kReplace : LogType::kCopy, logged_, {},
                  madeNothing ? kLogUndone : fingerprint_);
    }

    DL_CONTEXT& context_;
    const std::string destination_;
    const FoundFile found_;
    const Result<FileInfo>& old_ = found_.info();
    std::string logged_;
    std::optional<FileReplacement> draft_;
    std::optional<std::string> backup_;
    std::optional<TDQ_LOGRECORD> record_;
    std::uint32_t fingerprint_ = 0;
    bool backupMade_ = false;
    bool isLogged_ = false;
    bool placed_ = false;
};

namespace {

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
    auto copy = std::make_unique<DiskCopy>(context, destination);
    copy->run(source, copy);
}

CopyBatch::CopyBatch(DL_CONTEXT& context) : context_(context), outer_(context.copyBatch) {
    if (!context.has(kDlPacking)) context.copyBatch = this;
}

CopyBatch::~CopyBatch() {
    publish();
    context_.copyBatch = outer_;
}

void CopyBatch::add(std::unique_ptr<DiskCopy> copy) {
    bytes_ += copy->draft().position();
    waiting_.push_back(std::move(copy));
    if (waiting_.size() >= kMostFiles || bytes_ >= kMostBytes) publish();
}

bool CopyBatch::publish() {
    if (waiting_.empty()) return true;
    std::vector<std::unique_ptr<DiskCopy>> copies = std::exchange(waiting_, {});
    bytes_ = 0;
    // The list of the drafts' names goes to the disk with them.
    std::vector<File*> drafts = DraftNames::current() ? DraftNames::current()->lists() : std::vector<File*>{};
    for (const auto& copy : copies) drafts.push_back(&copy->draft());
    // After a failure each commit syncs its own file, and so finds which failed.
    if (syncTogether(drafts).ok())
        for (const auto& copy : copies) copy->markSynced();

    // They were written before whatever has just cancelled or failed the job, and go in as they would have.
    const std::uint32_t held = context_.flags & (kDlError | kDlCancelled);
    context_.flags &= ~held;
    if (context_.logsToFile)
        placeInTurn(copies);
    else
        placeLoggedAhead(copies);
    const bool allPlaced = !context_.hasFailed();
    context_.flags |= held;
    return allPlaced;
}

void CopyBatch::placeInTurn(const std::vector<std::unique_ptr<DiskCopy>>& copies) {
    for (const auto& copy : copies)
        if (!copy->putInPlace()) return;
}

void CopyBatch::placeLoggedAhead(const std::vector<std::unique_ptr<DiskCopy>>& copies) {
    std::string failure;
    std::set<std::string> backups;
    std::size_t chosen = 0, logged = 0, saved = 0, placed = 0;
    while (chosen < copies.size() && copies[chosen]->chooseBackup(backups, failure)) ++chosen;
    {
        QueueChange change(context_);
        while (logged < chosen && copies[logged]->logAhead()) ++logged;
        // Then none goes in place, since no record would name it, and no backup is made.
        if (!change.end()) {
            const auto withBackup =
                std::ranges::find_if(copies, [](const auto& copy) { return copy->hasBackup(); });
            if (withBackup != copies.end())
                fail(context_, kCannotLog, (*withBackup)->loggedPath());
            else
                fail(context_, kCannotCreate, copies.front()->destination());
            for (const auto& copy : copies) copy->withdraw();
            return;
        }
    }
    while (saved < logged && copies[saved]->saveOld(failure)) ++saved;
    while (placed < saved && copies[placed]->placeLogged()) ++placed;
    if (placed == copies.size()) return;

    // The first that failed reports it, and those after it are dropped, as if they had never been written.
    const QueueChange change(context_);
    std::size_t dropped = logged + 1;  // past the one whose record could not be logged, which has cleaned up
    if (placed < saved) {
        copies[placed]->reportPlacingFailure();
        dropped = placed + 1;
    } else if (saved < logged) {
        copies[saved]->reportBackupFailure(failure);
        dropped = saved + 1;
    } else if (logged == chosen) {
        copies[chosen]->reportBackupFailure(failure);
        dropped = chosen + 1;
    }
    for (; dropped < copies.size(); ++dropped) copies[dropped]->withdraw();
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
