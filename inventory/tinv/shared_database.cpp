/*
 * Keeps a single inventory database open for the module and counts its users, so that nested opens
 * of the same path share one session and one store. INVOPENEX and INVCLOSE move the count, and
 * OpenInventory wraps the pair for a scope and reaches the store through the same shared object.
 * The reading functions go to a record, copy what is wanted and put the position back, so that
 * they do not disturb others who use the handle. Waiting for a lock stands apart from this: it
 * probes the file through sessions of its own and leaves the count alone.
 */
#include "shared_database.h"

#include "base/clock.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "help.h"
#include "tautil/file_questions.h"
#include "tautil/message.h"
#include "tautil/programs.h"
#include "tautil/progress.h"
#include "tconapi/console.h"
#include "velnet/drives.h"

namespace tamrel::tinv {
namespace {

class SharedDatabase {
public:
    bool open(const std::string& path, bool quiet) {
        if (path.empty()) return false;
        // The paths are compared as text. Another path closes the former database whatever its
        // count, and the count then starts again from 1.
        if (path != name_) closeCompletely();
        // A repeated open of the same path only raises the count. After a failure the session that
        // openFile began is ended here.
        if (count_ == 0 && !openFile(path, quiet)) {
            closeCompletely();
            return false;
        }
        name_ = path;
        ++count_;
        return true;
    }

    void close() {
        // A close too many finds the count at 0 and does nothing.
        if (count_ > 0 && --count_ == 0) closeCompletely();
    }

    // Any other mode changes nothing and merely returns the flags. The former flags are returned
    // so that a caller can restore the mode.
    std::uint16_t setStampMode(std::uint16_t mode) {
        const std::uint16_t before = flags_;
        if (mode == kInvRawStamps) flags_ |= kDbRawStamps;
        if (mode == kInvManagedStamps) flags_ &= ~kDbRawStamps;
        // flags_ alone would count only from the next open on, so the raw stamp bit is also
        // carried into the handle, whose other flags stay as they are.
        std::uint16_t& ofHandle = database_.psp()->flags;
        ofHandle = (ofHandle & ~kDbRawStamps) | (flags_ & kDbRawStamps);
        return before;
    }

    invdb::Store& store() { return store_; }

private:
    bool openFile(const std::string& path, bool quiet) {
        if (!session_.emplace()) {
            TaUtil_ShowMessage(kCaption, "Unable to initialize the LAN Inventory Database");
            return false;
        }
        // Called again after the tables have been created, with the same session and flags.
        const auto tryOpen = [&] { return database_.open(*session_, path, flags_, invdb::kInventoryFile); };
        // Only a quiet open creates a database, and only where no file exists, so an existing file
        // that will not open is never replaced.
        if (tryOpen() ||
            (quiet && !fileExists(path) && invdb::CreateInventoryTables(path) == 0 && tryOpen())) {
            store_.loadInfo();
            return true;
        }
        // The conversion runs in the background, so this open fails even when the converter has
        // been started.
        if (isFileForConverter(path, database_.status()))
            offerConversion(path, quiet);
        else if (!quiet)
            TaUtil_ShowMessage(kCaption,
                               database_.status() == kDbLocksNotEnforced
                                   ? "To guarantee the integrity of local databases, you must install "
                                     "SHARE.EXE or VSHARE.386. Unable to open the database."
                                   : "Unable to open the LAN Inventory Database");
        return false;
    }

    void closeCompletely() {
        // The database goes before the session in which it was opened. flags_ is left alone, so
        // the stamp mode holds for the next open.
        database_.close();
        session_.reset();
        name_.clear();
        count_ = 0;
    }

    std::string name_;
    int count_ = 0;
    std::uint16_t flags_ = invdb::kSharedOpenFlags;
    std::optional<DbSession> session_;
    Database database_;
    // Has to be declared after database_, from which it is built. The one store serves every file
    // opened in turn.
    invdb::Store store_{database_};
};

SharedDatabase& shared() {
    static SharedDatabase database;
    return database;
}

bool isRecord(DbRecordNumber position) {
    return position != 0 && position != kDbNoRecord;
}

// Reads one workstation under a read lock and leaves the handle at the record where it was. With
// parts of 0 only the main row is read, which is all that the replication stamp needs.
bool readWorkstation(invdb::Store& store, DbRecordNumber position, std::uint16_t parts, ItemList& list) {
    const ReadLock lock(store.psp());
    const DbRecordNumber before = DBRECORDGET(store.psp());
    const bool read =
        isRecord(position) && store.workstations.readAt(position) && store.readParts(parts, list);
    // Done after a failed read too. Callers take the stamp from workstations.row after this, so
    // the row must outlast the move.
    DBRECORDSET(store.psp(), before);
    return read;
}

/// What the engine waits for a lock unless it is told otherwise.
std::int64_t engineLockWaitSeconds() {
    // A fresh session, in which no timeout has been set, tells the engine's own.
    const DbSession session;
    DBSESSION* handle = session.get();
    return DBLOCKINGTIMEOUTGET(&handle);
}

bool isLockedByOther(DbStatus status) {
    return status == kDbLockedAtOpen || status == kDbFileLocked || status == kDbLockedByOther;
}

/// Tries once, without waiting. Nothing when the database is there to be had, or not for a lock.
std::optional<DbStatus> lockThatStands(const std::string& path, bool forWriting) {
    DbSession session;
    session.setLockTimeout(0);
    Database database;
    // A failure for any reason but a lock gives nothing, so that the caller goes on to the real
    // open and reports it there.
    if (!database.open(session, path, invdb::kSharedOpenFlags, invdb::kInventoryFile))
        return isLockedByOther(database.status()) ? std::optional(database.status()) : std::nullopt;
    PSP* const psp = database.psp();
    const bool locked = forWriting ? DBFILELOCK(psp) : DBREADLOCK(psp);
    // Taken before the unlocking below, which may set the status anew.
    const DbStatus status = psp->status;
    if (locked) forWriting ? DBFILEUNLOCK(psp) : DBREADUNLOCK(psp);
    return !locked && isLockedByOther(status) ? std::optional(status) : std::nullopt;
}

}  // namespace

bool waitForDatabase(HWND owner, const std::string& path, bool forWriting) {
    constexpr std::int64_t kPauseMicroseconds = 250'000;
    // The first try comes before any box, so a free database is not announced. True means only
    // that the lock could be had at that moment, as the probe has let go of it again.
    if (!lockThatStands(path, forWriting)) return true;
    const std::int64_t limit = engineLockWaitSeconds();
    const std::int64_t start = realMicroseconds();
    {
        // The box lives in its own block, so it is gone before the message below appears.
        ProgressBox box(owner ? owner : TCon_GetMainWindow(),
                        {.caption = std::string(kCaption),
                         .text = "Waiting for another workstation to finish with the LAN Inventory "
                                 "Database...",
                         .total = limit});
        for (;;) {
            // Whole seconds, rounded down: with a limit of 60, after 2.5 seconds waited is 2 and
            // the box says 58.
            const std::int64_t waited = (realMicroseconds() - start) / 1'000'000;
            if (waited >= limit ||
                !box.update(waited, formatText("Giving up in %d seconds", static_cast<int>(limit - waited))))
                break;
            sleepRealMicroseconds(kPauseMicroseconds);
            if (!lockThatStands(path, forWriting)) return true;
        }
    }
    TaUtil_ShowMessage(kCaption, "Another workstation is using the LAN Inventory Database. Try again later.");
    return false;
}

invdb::Store& OpenInventory::operator*() const {
    return shared().store();
}

std::string dataDirectory() {
    const std::string directory = TCon_GetDataDir();
    // A directory that no drive reaches keeps its own name.
    return Net_UncToDrivePath(directory).value_or(directory);
}

std::string defaultDatabasePath() {
    return joinPath(dataDirectory(), invdb::kDefaultFileName);
}

void reportUnsaved() {
    TaUtil_ShowMessage(kCaption, "Unable to save the change in the LAN Inventory Database");
}

void offerConversion(std::string_view path, bool quiet) {
    // A quiet call neither asks nor tells when the converter fails to start.
    if (!quiet && !TaUtil_AskToConvert(kCaption)) return;
    const Status started = TaUtil_ConvertInBackground(kCaption, path);
    if (!started.ok() && !quiet) TaUtil_ShowMessage(kCaption, "%s", started.message());
}

void reportNotCreated(std::string_view path) {
    TaUtil_ShowMessage(kCaption,
                       "Unable to create the LAN Inventory Database\r\r%s: Make sure that the directory "
                       "exists, has room and may be written to.",
                       path);
}

}  // namespace tamrel::tinv

namespace tamrel {

using namespace tinv;

int INVOPENEX(const char* path, bool quiet) {
    return shared().open(std::string(textOf(path)), quiet) ? kInvOk : kInvFailed;
}

int INVOPEN(const char* path) {
    return INVOPENEX(path, false);
}

int INVCLOSE() {
    shared().close();
    return kInvOk;
}

// The first two arguments are ignored. ManagedStamps looks for kDbRawStamps in the result to know
// whether to switch back.
std::uint16_t INVSETOPENFLAGS(std::uint16_t, std::uint16_t, std::uint16_t mode) {
    return shared().setStampMode(mode);
}

bool INVGETBLOBEX(PSP* psp, DbRecordNumber position, ItemList* list, std::uint16_t parts,
                  TDBREPLICATE* stamp) {
    // Emptied before anything can fail, so that no items of an earlier call remain.
    if (list) list->clear();
    if (!psp || !list) return false;
    // A store over the caller's own handle, apart from the shared database and its count.
    const auto store = std::make_unique<invdb::Store>(psp);
    // True needs the main part among those asked for, since the stamp comes from its row.
    if (!readWorkstation(*store, position, parts, *list) || !(parts & invdb::kMainPart)) return false;
    if (stamp) *stamp = store->workstations.row.stamp;
    return true;
}

bool INVGETBLOB(const char* path, DbRecordNumber position, ItemList* list) {
    if (!list) return false;
    list->clear();
    // Quiet, so no message appears, and a database that does not exist yet is created.
    const OpenInventory inventory(std::string(textOf(path)), true);
    return inventory && readWorkstation(*inventory, position, invdb::kAllParts, *list);
}

bool INVGETREPLICATIONINFO(const char* path, DbRecordNumber position, TDBREPLICATE* stamp) {
    if (!stamp || !isRecord(position)) return false;
    const OpenInventory inventory(std::string(textOf(path)), true);
    // The empty list is only there to satisfy the call. The stamp is written on success alone.
    if (ItemList none; !inventory || !readWorkstation(*inventory, position, 0, none)) return false;
    *stamp = inventory->workstations.row.stamp;
    return true;
}

bool INV_SAVEENTRY(const ItemList* list, const char* path) {
    const OpenInventory inventory{std::string(textOf(path))};
    // Comes after the open, so that the mode reaches the open handle, and is undone before the
    // close, since locals are destroyed in reverse order.
    const ManagedStamps stamps;
    const WaitCursor wait;
    return list && inventory && inventory->saveItems(*list);
}

}  // namespace tamrel
