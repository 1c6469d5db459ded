// The records of an open application database.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "apprec/application_database.h"

namespace tamrel::swinv {

template <class Record>
concept CountedRecord = std::same_as<Record, SWINV_PUBREC> || std::same_as<Record, SWINV_APPREC>;

/// A view of the caller's handle. Each change adjusts the information record under the same file lock.
class Store {
public:
    explicit Store(PSP* psp) : psp_(psp) {}

    PSP* psp() const { return psp_; }

    template <class Record>
    std::optional<Record> find(appdb::Index index, const std::string& key, DbFindMode mode = kDbEqual) const {
        const ReadLock lock(psp_);
        return lock && DBRECORDFIND(psp_, index, key.c_str(), mode) ? read<Record>() : std::nullopt;
    }

    template <class Record>
    std::optional<Record> skip(appdb::Index index, DbSkip direction) const {
        const ReadLock lock(psp_);
        return lock && DBRECORDSKIP(psp_, index, direction) ? read<Record>() : std::nullopt;
    }

    template <CountedRecord Record>
    std::optional<Record> byId(std::uint32_t id) const {
        constexpr bool kIsPublisher = std::same_as<Record, SWINV_PUBREC>;
        return find<Record>(kIsPublisher ? appdb::kPublisherById : appdb::kApplicationById, appdb::idKey(id));
    }

    /// Visits the index's readable records until `visit` answers false. True if it came to the end.
    template <class Record, class Visitor>
    bool forEach(appdb::Index index, Visitor visit) const {
        const ReadLock lock(psp_);
        if (!lock) return false;
        for (DbSkip step = kDbFirst; DBRECORDSKIP(psp_, index, step); step = kDbNext)
            if (const std::optional<Record> record = read<Record>(); record && !visit(*record)) return false;
        return psp_->status == kDbNotFound;
    }

    template <class Record>
    std::optional<std::vector<Record>> all(appdb::Index index) const {
        std::vector<Record> records;
        const bool whole = forEach<Record>(index, [&](const Record& record) {
            records.push_back(record);
            return true;
        });
        return whole ? std::optional(std::move(records)) : std::nullopt;
    }

    /// Those of the information record or, in a file without one, of the records themselves.
    SWINV_INFOREC counts() const;
    /// Writes an information record that is true.
    [[nodiscard]] bool recount();

    /// Gives the record a new id.
    template <CountedRecord Record>
    [[nodiscard]] bool add(Record& record);
    /// Gives the record that id, and stores it in place of the one that has it.
    template <CountedRecord Record>
    [[nodiscard]] bool replace(std::uint32_t id, Record& record);
    template <CountedRecord Record>
    [[nodiscard]] bool remove(std::uint32_t id);

private:
    /// What a record adds to the counts.
    struct Share;

    template <class Record>
    std::optional<Record> read() const {
        Record record;
        return DBRECORDREAD(psp_, appdb::describe(record).data()) ? std::optional(record) : std::nullopt;
    }

    std::optional<SWINV_INFOREC> countRecords() const;
    bool adjustCounts(const Share& removed, const Share& added);

    PSP* psp_;
};

}  // namespace tamrel::swinv
