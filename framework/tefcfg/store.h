#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables.h"
#include "tefdb/table.h"

namespace tamrel::tefcfg {

constexpr const char* kCannotReadText = "Error retrieving data from the Tef Configuration database.";

std::string idText(std::uint32_t id);
/// A stored name less the id at its end.
std::string withoutId(std::string_view name, std::uint32_t id);

/// The open database: whole configurations in and out of blocks. Callers hold its lock.
class Store {
public:
    /// Creates what is missing; null on failure.
    static std::unique_ptr<Store> open(const std::string& path);
    explicit Store(const std::string& path);

    tdb::Database& database() { return database_; }
    /// For positioning. Its current record is the configuration that read, update and remove act on.
    tdb::Table<PrimaryRow>& configurations() { return primary_; }

    /// The primary rows from the first at or after `start`, as long as their keys begin with `prefix`.
    std::optional<std::vector<PrimaryRow>> list(CfgIndex index, std::string_view start,
                                                std::string_view prefix);
    std::optional<std::vector<TSO_OBJECT>> targetsOf(const PrimaryRow& row);

    /// A failure leaves the block as it was.
    bool read(TEFCFG& block);
    /// Stores the block under a new id, which it gets, along with the name `application` plus that id.
    bool add(TEFCFG& block, const std::string& application);
    bool update(const TEFCFG& block);
    bool remove();

private:
    bool isOpen() const { return primary_ && data_ && targets_; }
    bool fillData(const TEFCFG& block, const StoredText& id);
    bool addTargets(const TEFCFG& block, const StoredText& id);
    bool removeTargets(const StoredText& id);

    tdb::Database database_;
    tdb::Table<PrimaryRow> primary_{database_, kPrimaryTable};
    tdb::Table<DataRow> data_{database_, kDataTable};
    tdb::Table<TargetRow> targets_{database_, kTargetTable};
};

}  // namespace tamrel::tefcfg
