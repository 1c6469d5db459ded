// Owners for the engine's sessions, handles and locks.
//
//     Database licenses;
//     if (!licenses.open(session, path, kDbRetryLocked, kLicenseFile)) return fail(licenses.status());
//     FileLock lock(licenses);
//     if (lock && licenses.find(kById, id) && licenses.read(description)) ...
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "dbengine/maintenance.h"
#include "dbengine/veldb.h"

namespace tamrel {

class DbSession {
public:
    DbSession() { DBINIT(&session_); }
    ~DbSession() { DBDONE(&session_); }
    DbSession(const DbSession&) = delete;
    DbSession& operator=(const DbSession&) = delete;

    explicit operator bool() const { return session_ != nullptr; }
    DBSESSION* get() const { return session_; }

    void setLockTimeout(std::uint16_t seconds) { DBLOCKINGTIMEOUTSET(&session_, seconds); }
    void setSecurityLevel(std::uint16_t level) { DBSECURITYSET(&session_, level); }

private:
    DBSESSION* session_ = nullptr;
};

/// The file beside a database that keeps what a change found, to undo it if its writer dies: the database's
/// name with ".pre" added, in the same directory.
inline std::string preImagePathOf(std::string_view database) {
    return std::string(database) + ".pre";
}

/// What all the files of one kind have in common.
struct DatabaseKind {
    std::uint32_t tag = 0;
    std::uint16_t version = 0;
    std::uint16_t bufferSize = 0;        ///< No record or description may be longer.
    const INDEXLIST* indexes = nullptr;  ///< May be null if all keys are plain strings.
};

/// A handle that closes itself. The methods are those of veldb.h; status() says why one failed.
/// It converts to PSP* for the calls that have no method here.
class Database {
public:
    Database() = default;
    ~Database() { close(); }
    Database(Database&& other) noexcept : psp_(std::exchange(other.psp_, {})) {}
    Database& operator=(Database&& other) noexcept {
        std::swap(psp_, other.psp_);
        return *this;
    }

    [[nodiscard]] bool open(const DbSession& session, const std::string& path, std::uint16_t flags,
                            const DatabaseKind& kind) {
        close();
        return DBOPENEX(session.get(), &psp_, nullptr, kind.bufferSize, path.c_str(), flags, kind.tag,
                        kind.version, kind.indexes);
    }
    [[nodiscard]] bool create(const DbSession& session, const std::string& path, std::uint16_t flags,
                              const DatabaseKind& kind, std::string_view banner) {
        close();
        const DBCUSTOMINFO signature = dbSignature(banner, kind.tag, kind.version);
        return DBCREATEEX(session.get(), &psp_, nullptr, kind.bufferSize, path.c_str(), flags, &signature,
                          kind.indexes);
    }
    bool close() { return !isOpen() || DBCLOSE(&psp_); }

    bool isOpen() const { return psp_.isOpen(); }
    DbStatus status() const { return psp_.status; }
    PSP* psp() { return &psp_; }
    operator PSP*() { return &psp_; }
    explicit operator bool() { return isOpen(); }
    explicit operator bool() const { return isOpen(); }

    [[nodiscard]] bool add(DATALIST* description) { return DBRECORDADD(&psp_, description); }
    [[nodiscard]] bool update(DATALIST* description) { return DBRECORDUPDATE(&psp_, description); }
    [[nodiscard]] bool remove(DATALIST* description) { return DBRECORDDELETE(&psp_, description); }
    [[nodiscard]] bool read(DATALIST* description) { return DBRECORDREAD(&psp_, description); }

    /// `key` is laid out as the index's key type says. Give the description to pass over marked records.
    [[nodiscard]] bool find(int index, const void* key, DbFindMode mode = kDbEqual,
                            DATALIST* description = nullptr) {
        return DBRECORDFINDEX(&psp_, description, index, key, mode, kDbKeyAny, 0);
    }
    [[nodiscard]] bool skip(int index, DbSkip direction, DATALIST* description = nullptr) {
        return DBRECORDSKIPEX(&psp_, description, index, direction);
    }

    DbRecordNumber current() const { return psp_.currentRecord; }
    void setCurrent(DbRecordNumber record) { DBRECORDSET(&psp_, record); }
    std::int32_t count() { return DBRECORDCOUNT(&psp_); }
    DbRecordNumber uniqueId() { return DBUNIQUEIDGET(&psp_); }
    std::int64_t fileSize() { return DBFILESIZE(&psp_); }

private:
    PSP psp_;
};

/// Holds a lock for a scope. Test it before use; the handle's status says why it was refused.
template <bool (*lock)(PSP*), bool (*unlock)(PSP*)>
class [[nodiscard]] DbLock {
public:
    explicit DbLock(PSP* psp) : psp_(lock(psp) ? psp : nullptr) {}
    ~DbLock() { release(); }
    DbLock(DbLock&& other) noexcept : psp_(std::exchange(other.psp_, nullptr)) {}

    explicit operator bool() const { return psp_ != nullptr; }

    /// Unlocks early and says whether that worked. Changes reach the file when the outermost file lock ends,
    /// all of them or none, so call this before reporting them as made. On success the handle keeps the
    /// status of the call before.
    bool release() {
        PSP* const psp = std::exchange(psp_, nullptr);
        if (!psp) return false;
        const DbStatus before = psp->status;
        if (!unlock(psp)) return false;
        psp->status = before;
        return true;
    }

private:
    PSP* psp_;
};

using FileLock = DbLock<DBFILELOCK, DBFILEUNLOCK>;
using ReadLock = DbLock<DBREADLOCK, DBREADUNLOCK>;

/// Whether an open that failed with this status met a file for the converter: one of another format or kind.
constexpr bool isOldOrForeignFile(int status) {
    return status == kDbBadHeader || status == kDbWrongSignature || status == kDbOldFormat;
}

/// The same for a file whose path is known, which tells a database of release 1.50 from a file that is no
/// database at all, such as a text: that is not one to convert.
inline bool isFileForConverter(const std::string& path, int status) {
    return isOldOrForeignFile(status) && (status != kDbBadHeader || DBISOLDHEADER(path.c_str()));
}

}  // namespace tamrel
