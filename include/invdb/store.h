#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "invdb/records.h"
#include "invdb/tables.h"
#include "tautil/item_list.h"

namespace tamrel::invdb {

/// The rows that an item list is split over, as bits.
enum ListPart : std::uint16_t { kMainPart = 1, kSecondPart = 2, kThirdPart = 4, kAllParts = 0xFFFF };

/// The row that an item belongs in; 0 for a tag that is not stored.
std::uint16_t partOfTag(std::uint16_t tag);

/// Nothing for a blob that is damaged or would expand beyond kMaxImageSize.
std::optional<ItemList> unpackItems(ByteView blob, std::uint16_t compressionType);
/// Nothing for a list that does not fit into a blob.
std::optional<Bytes> packItems(const ItemList& items, std::uint16_t compressionType);

/// No more than both the count and the blob say.
std::vector<std::uint32_t> applicationIdsOf(const AppFoundRow& row);

/// All that a database holds of one workstation.
struct WorkstationRecords {
    struct File {
        TrackedFile record;
        std::deque<ContentRecord> chunks;
    };

    WorkstationRow main;
    std::optional<PartRow> second, third;
    std::deque<AppFoundRow> appsFound;
    std::vector<LinkRecord> links;
    std::deque<ChangeRecord> changes;
    std::vector<File> trackedFiles;
    std::deque<SystemItemRecord> systemItems;
};

/// Works on an inventory database that the caller has open. Each change is made under one file lock, keeps
/// the counts of the INFO record, and is on the disk when it succeeds, unless the caller holds the lock too.
class Store {
public:
    explicit Store(PSP* psp);

    PSP* psp() const { return psp_; }

    /// Reads the INFO record into info.row. A missing one is counted up and added.
    bool loadInfo();

    /// Adds to `items` the chosen parts of the workstation whose row has just been read; the main part brings
    /// the header item. False if one is damaged.
    [[nodiscard]] bool readParts(std::uint16_t parts, ItemList& items);
    /// The whole list, with its header item.
    std::optional<ItemList> itemsAt(DbRecordNumber position);
    std::optional<ItemList> itemsOf(std::string_view key);
    /// Stores a list over that of the workstation which its header item names. No row is added: items whose
    /// row is missing go into the main one. A further row for which the list has no item stays as it is.
    [[nodiscard]] bool saveItems(const ItemList& items);

    /// False if the workstation is missing, or any of its records cannot be read.
    [[nodiscard]] bool read(std::string_view key, WorkstationRecords& records);
    /// Replaces what the file holds under the same key, at the same position. Tracked files get new
    /// identifiers.
    [[nodiscard]] bool write(const WorkstationRecords& records);
    [[nodiscard]] bool removeWorkstation(std::string_view key);
    [[nodiscard]] bool removeSoftware(std::string_view key);
    [[nodiscard]] bool removeChanges(std::string_view key);
    /// False also if it is not there.
    [[nodiscard]] bool removeTrackedFile(const TrackedFile& file);

    /// Hands over a tracked file's contents piece by piece, until `take` answers false, the file's size is
    /// reached, or a chunk is missing or damaged. Answers how many bytes were taken.
    std::uint32_t readContents(const TrackedFile& file, const std::function<bool(ByteView)>& take);

    Records<InfoRecord> info;
    Records<WorkstationRow> workstations;
    Records<PartRow> secondParts, thirdParts;
    Records<AppFoundRow> appsFound;
    Records<LinkRecord> links;
    Records<ChangeRecord> changes;
    Records<TrackedFile> trackedFiles;
    Records<ContentRecord> contents;
    Records<SystemItemRecord> systemItems;

private:
    struct CountChange {
        std::int64_t workstations = 0;
        std::int64_t changes = 0;
    };

    bool underLock(const std::function<bool(CountChange&)>& change);
    bool erase(std::string_view key, CountChange& counts);
    bool eraseDependants(std::string_view key, CountChange& counts);
    bool eraseChanges(std::string_view key, CountChange& counts);
    bool writeMainRow(const WorkstationRow& row, CountChange& counts);
    bool insertDependants(const WorkstationRecords& records, CountChange& counts);
    bool insert(const WorkstationRecords::File& file);
    std::uint32_t countOf(std::uint32_t index);

    PSP* psp_;
};

}  // namespace tamrel::invdb
