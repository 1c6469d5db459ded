#pragma once

#include <string>
#include <string_view>

#include "base/try_code.h"
#include "tdq/tdq.h"
#include "tefdb/table.h"
#include "texts.h"

namespace tamrel::tdq {

TdqStatus statusOfEngineError(int engineError);

inline TdqStatus renamed(TdqStatus status, TdqStatus from, TdqStatus to) {
    return status == from ? to : status;
}

/// For the calls that tell no failure from another.
inline TdqStatus okOrFailed(TdqStatus status) {
    return status == kTdqOk ? kTdqOk : kTdqFailed;
}

/// A table that answers the queue's codes, with kTdqNotFound for every kind of absence.
///
/// Callbacks re-enter the queue and other workstations change it, so a walk that returns to the caller
/// between its steps trusts no index cursor: each step searches for the key after the last one.
template <class Row>
class Table : public tdb::Table<Row> {
public:
    /// `keyIndex` is the unique index by which records are found and walked; by default the primary one.
    Table(tdb::Database& database, const tdb::TableDefinition<Row>& definition, std::uint32_t keyIndex = 0)
        : tdb::Table<Row>(database, definition),
          keyField_(*std::ranges::find(definition.fields, keyIndex ? keyIndex : definition.head.number,
                                       &tdb::FieldLayout::index)) {}

    TdqStatus outcome(TdbStatus status) const {
        if (status == kTdbOk) return kTdqOk;
        if (status == kTdbNotFound || status == kTdbNoMoreRecords || status == kTdbRecordDeleted)
            return kTdqNotFound;
        return statusOfEngineError(this->engineError());
    }

    std::string key() const {
        return std::string(ByteReader(bytesOf(this->row())).seek(keyField_.offset).text(keyField_.size));
    }

    TdqStatus findKey(std::string_view wanted) { return outcome(this->find(keyField_.index, wanted)); }
    /// These three find only keys that begin with the prefix.
    TdqStatus findFrom(std::string_view from, std::string_view prefix = {}) {
        return within(
            prefix, from.empty() ? this->first(keyField_.index) : this->findAtOrAfter(keyField_.index, from));
    }
    TdqStatus findNext(std::string_view after, std::string_view prefix = {}) {
        return within(prefix, this->findAfter(keyField_.index, after));
    }
    TdqStatus findPrevious(std::string_view before, std::string_view prefix) {
        return within(prefix, this->findBefore(keyField_.index, before));
    }

    /// Passes on the status of a find, and gives what it found to a caller who wants it.
    template <class Record>
    TdqStatus fetch(TdqStatus found, Record* record) const {
        if (found == kTdqOk && record) *record = toAnsi<Record>(this->row());
        return found;
    }

    /// Puts a caller's record into the row, and keeps the rest of it.
    template <class Record>
    void take(const Record& record) {
        static_cast<Record&>(this->row()) = toOem(record);
    }

    /// Passes on the status of a find, and makes what it found the record from which the caller goes on.
    TdqStatus mark(TdqStatus found) {
        if (found == kTdqOk) marked_ = key();
        return found;
    }
    const std::string& marked() const { return marked_; }
    TdqStatus findMarked() { return marked_.empty() ? kTdqNotFound : findKey(marked_); }
    TdqStatus markNext(std::string_view prefix = {}) {
        return marked_.empty() ? kTdqNotFound : mark(findNext(marked_, prefix));
    }

    /// Removes the records whose keys begin with the prefix, up to the first failure.
    TdqStatus removeAll(std::uint32_t index, std::string_view prefix) {
        TdqStatus removed = kTdqOk;
        TAMREL_TRY_CODE(outcome(this->forEachWithPrefix(index, prefix, [&](const Row&) {
            removed = outcome(this->remove());
            return removed == kTdqOk;
        })));
        return removed;
    }

private:
    TdqStatus within(std::string_view prefix, TdbStatus found) const {
        TAMREL_TRY_CODE(outcome(found));
        return key().starts_with(prefix) ? kTdqOk : kTdqNotFound;
    }

    const tdb::FieldLayout& keyField_;
    std::string marked_;
};

}  // namespace tamrel::tdq
