#pragma once

#include <memory>

#include "handle/session.h"
#include "tree/index.h"

namespace tamrel::dbengine {

/// The entry of an index on which a handle holds a key lock.
struct KeyLock {
    Key semaphoreKey;
    std::int32_t record = 0;
};

/// The arguments of a handle's last cursor operation, but for the record pointer, which is in the PSP.
struct CursorParameters {
    int index = 0;
    const void* key = nullptr;
    const void* data = nullptr;  ///< To be stored; after a read, what it has copied.
    int length = 0;
    int addKind = 0;
    void* buffer = nullptr;
    int size = 0;
    bool (*visit)(PSP* psp, int index, void* buffer, int length) = nullptr;
};

/// What the engine keeps for one open handle.
class Connection {
public:
    /// The record interface reverses all three.
    struct Options {
        bool reuseRecordNumbers = true;
        bool restructure = false;
        bool changesNeedLock = true;
    };
    /// Whether a bracket is refused for a file that an interrupted write has damaged.
    enum class Damage { kRefuse, kTolerate };

    Connection(std::shared_ptr<Pager> pager, std::shared_ptr<const Settings> settings, bool readOnly);
    Connection(const Connection&) = delete;
    ~Connection() { close(); }

    /// Takes a user slot and reads the header, in a read bracket that stays open with `keepReading`.
    DbStatus logOn(bool keepReading = false);
    /// Ends the brackets that are still open, and writes what was held back.
    DbStatus close();
    /// Takes over the session's security level, write queue and retry delay.
    void applySettings();

    Pager& pager() { return *pager_; }
    const Header& header() const { return pager_->header(); }
    const KeyRules& keys() const { return keys_; }
    const Settings& settings() const { return *settings_; }
    bool isReadOnly() const { return readOnly_; }
    bool isShared() const { return !pager_->isExclusive(); }
    int slot() const { return policy_.slot; }

    Index index(int number) { return index(number, cursors_[number]); }
    /// For work that must not move the handle's own cursor.
    Index index(int number, Cursor& cursor) { return {*pager_, keys_, number, cursor, options.restructure}; }
    /// Inside a bracket: kDbIndexNotEmpty unless it is.
    DbStatus checkEmpty(int number);
    std::optional<KeyLock>& keyLock(int index) { return keyLocks_[index]; }

    DbStatus beginRead(Damage damage = Damage::kRefuse);
    /// The ends give kDbUnlocked if this handle has begun no such bracket.
    DbStatus endRead();
    /// Write brackets nest, and the outermost one is the unit of a change: if it does not end, whoever comes
    /// next puts back what the file held before it began.
    DbStatus beginWrite();
    DbStatus endWrite();

    /// Runs `work`, which gives a status, inside a read bracket.
    template <typename Work>
    DbStatus reading(Work work, Damage damage = Damage::kRefuse) {
        DB_TRY(beginRead(damage));
        const DbStatus status = work();
        endRead();
        return status;
    }

    /// Runs `work` inside a write bracket. If a fault stops it half way, nothing more of the bracket is
    /// written.
    template <typename Work>
    DbStatus writing(Work work) {
        DB_TRY(beginWrite());
        const std::uint64_t before = pager_->version();
        const DbStatus status = work();
        if (isFault(status) && pager_->version() != before) pager_->abandon(status);
        const DbStatus ended = endWrite();
        return status < 0 ? status : firstFailure(ended, status);
    }

    Options options;
    SegmentLists segments;
    CursorParameters parameters;
    std::array<std::int32_t, kLastIndex + 1> currentSegments{};  ///< Only kept for the caller.
    int securityLevel;
    int lastSearchedIndex = 0;  ///< By a find or skip of the record interface.
    ByteSpan recordBuffer;      ///< The caller's, if there is one.
    std::size_t recordLimit = kMaxSegments * kEntryRoom;

private:
    const LockPolicy& policy();
    DbStatus checkIfSuspect();

    std::shared_ptr<Pager> pager_;
    std::shared_ptr<const Settings> settings_;
    bool readOnly_;
    KeyRules keys_;
    LockPolicy policy_;
    bool hasSlot_ = false;
    int readDepth_ = 0;
    int writeDepth_ = 0;
    std::array<Cursor, kLastIndex + 1> cursors_;
    std::array<std::optional<KeyLock>, kLastIndex + 1> keyLocks_;
};

}  // namespace tamrel::dbengine
