// Typed access to a metering table on an open file, which tells a miss from a failure. The licence libraries
// share it, and the few queries below.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "dbengine/database.h"
#include "tefdb/engine_record.h"
#include "vellsl/tables.h"

namespace tamrel::vellsl {

enum class [[nodiscard]] Found{kYes, kNo, kFailed};

constexpr LsStatus statusOf(Found found, LsStatus ifMissing) {
    return found == Found::kYes ? kLsSuccess : found == Found::kNo ? ifMissing : kLsSystemFailure;
}
constexpr LsStatus statusOf(bool succeeded) {
    return succeeded ? kLsSuccess : kLsSystemFailure;
}

/// Runs `work` under the file lock. Its status counts only once its changes have reached the file.
template <class Work>
LsStatus underFileLock(PSP* file, Work work) {
    FileLock lock(file);
    if (!lock) return kLsSystemFailure;
    const LsStatus status = work();
    return lock.release() ? status : kLsSystemFailure;
}

/// Stands on the record that it read or added last.
///
/// A workstation that dies in mid-write can leave a key without its record, which the engine reports like the
/// end of the index. Steps pass over such a key. A search for that very key fails, with kDbIncompleteRecord.
template <class Row>
class RecordCursor {
public:
    RecordCursor(PSP* file, const tdb::TableDefinition<Row>& table) : file_(file), record_(table, row_) {}

    Row& row() { return row_; }
    DbRecordNumber address() const { return address_; }
    /// Fills a ..._REC, and leaves its other members alone.
    template <class Record>
    void copyTo(Record& record) const {
        static_cast<Row&>(record) = row_;
        if constexpr (requires { record.address; }) record.address = address_;
    }

    Found find(std::uint32_t index, const tdb::Key& key, DbFindMode mode = kDbEqual) {
        const Found found = move([&] { return record_.find(file_, index, key, mode); });
        if (!isOnKeyWithoutRecord(found)) return found;
        if (mode != kDbEqual) return skip(index, mode >= kDbLess ? kDbPrevious : kDbNext);
        file_->status = kDbIncompleteRecord;
        return Found::kFailed;
    }
    Found skip(std::uint32_t index, DbSkip direction) {
        for (;; direction = direction == kDbFirst || direction == kDbNext ? kDbNext : kDbPrevious) {
            const Found found = move([&] { return record_.skip(file_, index, direction); });
            if (!isOnKeyWithoutRecord(found)) return found;
        }
    }
    /// A record of another table is a miss. No index cursor moves.
    Found readAt(DbRecordNumber address) {
        if (address <= 0) return Found::kNo;
        DBRECORDSET(file_, address);
        const Found found = land([&] { return record_.read(file_); });
        const bool isAbsent = file_->status == kDbNoCurrentRecord || file_->status == kDbOtherDescription;
        return found == Found::kFailed && isAbsent ? Found::kNo : found;
    }

    /// Calls visit(row()) from the first key not below `from`, while it answers true. It changes no record.
    template <class Visit>
    [[nodiscard]] bool walk(std::uint32_t index, std::string_view from, Visit visit) {
        const ReadLock lock(file_);
        if (!lock) return false;
        Found found = from.empty() ? skip(index, kDbFirst) : find(index, from, kDbGreaterOrEqual);
        while (found == Found::kYes && visit(row_)) found = skip(index, kDbNext);
        return found != Found::kFailed;
    }
    /// Copies of the records from there on, for as long as they belong; nothing on a failure.
    template <class Record = Row, class Belongs>
    std::optional<std::vector<Record>> collect(std::uint32_t index, std::string_view from, Belongs belongs) {
        std::vector<Record> records;
        const bool walked = walk(index, from, [&](const Row& row) {
            if (!belongs(row)) return false;
            copyTo(records.emplace_back());
            return true;
        });
        return walked ? std::optional(std::move(records)) : std::nullopt;
    }

    [[nodiscard]] bool add(const Row& row) {
        row_ = row;
        if (!record_.add(file_)) return false;
        address_ = DBRECORDGET(file_);
        return true;
    }
    /// Stores row() over the record.
    [[nodiscard]] bool update() {
        DBRECORDSET(file_, address_);
        return record_.update(file_);
    }
    [[nodiscard]] bool remove() {
        DBRECORDSET(file_, address_);
        return record_.remove(file_);
    }

private:
    bool isOnKeyWithoutRecord(Found found) const {
        return found == Found::kNo && file_->status == kDbNotFound && file_->currentRecord != kDbNoRecord;
    }

    /// Afterwards the handle has a current record only if a key was reached.
    template <class Step>
    Found move(Step step) {
        DBRECORDSET(file_, kDbNoRecord);
        return land(step);
    }

    template <class Step>
    Found land(Step step) {
        row_ = {};
        if (step()) {
            address_ = DBRECORDGET(file_);
            return Found::kYes;
        }
        address_ = kDbNoRecord;
        return file_->status == kDbNotFound || file_->status == kDbRecordDeleted ? Found::kNo
                                                                                 : Found::kFailed;
    }

    PSP* file_;
    Row row_{};
    tdb::EngineRecord record_;
    DbRecordNumber address_ = kDbNoRecord;
};

/// The site ID and the file's next unique number.
[[nodiscard]] TAMREL_API bool assignNewId(PSP* file, MeterRecordId& id);

/// Gives an entry its ID, its licence and its identification.
[[nodiscard]] TAMREL_API bool bindAuthorization(PSP* file, const LICENSE_REC& license,
                                                AuthorizationRow& entry);

/// By the whole of a meteredName(), then its file name, then its directory.
TAMREL_API Found findLicenseByName(RecordCursor<LicenseRow>& licenses, std::string_view name);
/// The three texts are ANSI.
TAMREL_API Found findLicenseByProduct(RecordCursor<LicenseRow>& licenses, std::string_view publisher,
                                      std::string_view product, std::string_view version);

/// Sets the count of the licence on which the cursor stands to that of its contexts that are not queued. The
/// caller holds the file lock.
[[nodiscard]] TAMREL_API bool recountSeats(PSP* file, RecordCursor<LicenseRow>& licenses);

/// Adds a record to the usage log, with the IDs and columns that follow from it, and within the size limit.
/// The caller holds the file lock.
[[nodiscard]] TAMREL_API bool appendLogRecord(PSP* log, LogRow row);

}  // namespace tamrel::vellsl
