#pragma once

#include <cstdint>
#include <string_view>

#include "dbengine/database.h"
#include "tefdb/engine_record.h"

namespace tamrel::invdb {

/// The records of one kind in an open file, in the order of one text index. They pass through `row`.
template <class Row>
class Records {
public:
    /// `keyField` is the key of `index`. Its first `prefixLength` characters name the record's owner.
    template <class Key, class Owner>
    Records(PSP* psp, const tdb::TableDefinition<Row>& definition, std::uint32_t index, Key Owner::*keyField,
            std::size_t prefixLength)
        : psp_(psp),
          record_(definition, row),
          index_(index),
          key_((row.*keyField).chars),
          prefixLength_(prefixLength) {}

    [[nodiscard]] bool find(std::string_view key) { return record_.find(psp_, index_, key); }
    [[nodiscard]] bool first() { return record_.skip(psp_, index_, kDbFirst); }
    [[nodiscard]] bool next() { return record_.skip(psp_, index_, kDbNext); }
    [[nodiscard]] bool readAt(DbRecordNumber position) {
        DBRECORDSET(psp_, position);
        return record_.read(psp_);
    }
    /// Whether the last find or step failed only because there was no such record.
    bool ranOut() const { return psp_->status == kDbNotFound || psp_->status == kDbRecordDeleted; }

    [[nodiscard]] bool add() { return record_.add(psp_); }
    [[nodiscard]] bool add(const Row& newRow) {
        row = newRow;
        return add();
    }
    [[nodiscard]] bool update() { return record_.update(psp_); }
    [[nodiscard]] bool remove() { return record_.remove(psp_); }

    /// Calls visit(row) for each record of an owner. False if a visit answers false, or if a record could not
    /// be read; the records after a damaged one are still visited.
    template <class Visit>
    [[nodiscard]] bool forEachOf(std::string_view owner, Visit visit) {
        const ReadLock lock(psp_);
        int damaged = 0;
        for (bool read = record_.find(psp_, index_, owner, kDbGreaterOrEqual);; read = next()) {
            if (read ? fieldText(key_).substr(0, prefixLength_) != owner : ranOut()) return damaged == 0;
            if (read ? !visit(row) : !isDamage(psp_->status) || ++damaged > kMostDamaged) return false;
        }
    }
    [[nodiscard]] bool removeAllOf(std::string_view owner) {
        return forEachOf(owner, [this](const Row&) { return remove(); });
    }

    Row row{};

private:
    static constexpr int kMostDamaged = 100;

    static bool isDamage(DbStatus status) {
        return status == kDbBadChecksum || status == kDbOtherDescription || status == kDbRecordDataError ||
               status == kDbIncompleteRecord;
    }

    PSP* psp_;
    tdb::EngineRecord record_;
    std::uint32_t index_;
    std::span<const char> key_;
    std::size_t prefixLength_;
};

}  // namespace tamrel::invdb
