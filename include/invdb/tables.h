// The LAN inventory database: its four tables, and the record kinds that share the file without being part of
// its schema. Texts are OEM. See docs/formats/inventory.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "base/text.h"
#include "dbengine/database.h"
#include "tefdb/definition.h"
#include "velkrnl/calendar.h"

namespace tamrel::invdb {

constexpr const char* kDefaultFileName = "TADMIN.INV";

enum InventoryIndex : std::uint32_t {
    kWorkstationByKey = 1,
    kInfoByKey = 2,
    kSecondPartByKey = 3,
    kThirdPartByKey = 4,
    kAppFoundByMacDirectory = 5,
    kWorkstationByStamp = 6,
    kAppFoundByStamp = 7,
    kAppFoundByKey = 8,
    kChangeByKey = 9,
    kTrackedFileByKey = 10,
    kContentByKey = 11,
    kSecondPartByStamp = 12,
    kLinkByApplication = 13,
    kLinkByKey = 14,
    kSystemItemByKey = 17,
    kWorkstationBySite = 18,
    kWorkstationByUser = 19,
    kThirdPartByStamp = 20,
};

/// The keys of a workstation's other records begin with its own.
constexpr std::size_t kKeyLength = 20;
constexpr std::size_t kMaxBlobSize = 30720;
/// Of an item list's image, once expanded.
constexpr std::size_t kMaxImageSize = 61440;
constexpr std::size_t kChunkSize = 4096;
constexpr std::size_t kCustomFieldCount = 5;
constexpr const char* kInfoKey = "INFO";

using WorkstationKey = FixedText<kKeyLength + 1>;

struct InvHeader {
    std::uint8_t agentBytes[10] = {};
    Timestamp lastInventory;
};
static_assert(sizeof(InvHeader) == 16);

/// The fixed fields of a workstation's row, and item 0 of the list that is handed out for it.
struct WorkstationHeader {
    static constexpr std::uint16_t kTag = 0;

    WorkstationKey key;
    FixedText<4> siteId;
    std::uint8_t notStored[12] = {};
    FixedText<129> userName;
    TDBREPLICATE stamp;
    InvHeader header;
    Le16 compressionType;
    Le32 compressionSize;  ///< Of the image before compression.
};
static_assert(sizeof(WorkstationHeader) == 200 && offsetof(WorkstationHeader, header) == 178);

struct WorkstationRow : WorkstationHeader {
    tdb::Blob<kMaxBlobSize> blob;
};

/// A further part of a workstation's item list.
struct PartRow {
    WorkstationKey key;
    TDBREPLICATE stamp;
    tdb::Blob<kMaxBlobSize> blob;
    Le16 compressionType;
    Le32 compressionSize;
};

/// The applications that were found in one directory.
struct AppFoundFields {
    FixedText<244> key;
    FixedText<256> path;
    Le16 flags;
    Le16 count;
    Le16 unknownCount;
    TDBREPLICATE stamp;
    FixedText<9> macDirectoryId;
};
static_assert(sizeof(AppFoundFields) == 527);

struct AppFoundRow : AppFoundFields {
    tdb::Blob<kMaxBlobSize> ids;  ///< `count` 32-bit identifiers of the application database.
};

struct InfoRecord {
    FixedText<5> key;
    Le32 workstationCount;
    Le32 changeCount;
    FixedText<31> labels[kCustomFieldCount];
};
static_assert(sizeof(InfoRecord) == 168);

/// One part of a change set. The last character of the key numbers the parts.
struct ChangeRecord {
    FixedText<34> key;
    CalendarDate date;
    TimeOfDay time;
    Le16 agentWord;
    Le16 compressionType;
    Le32 compressionSize;
    tdb::Blob<kMaxBlobSize> blob;
};

struct TrackedFile {
    Le32 id;
    WorkstationKey key;
    FixedText<256> name;
    FixedText<256> path;  ///< With the name.
    CalendarDate date;
    TimeOfDay time;
    Le32 size;
    std::uint8_t attributes = 0;
    Le32 agentValue;
    Le16 compressionType;  ///< Of each chunk of the contents.
};
static_assert(sizeof(TrackedFile) == 554);

/// One chunk of a tracked file.
struct ContentRecord {
    FixedText<17> key;  ///< See contentKey().
    Le32 length;        ///< Of the data as stored.
    Le16 firstWord, secondWord;
    tdb::Blob<kChunkSize> data;
};

/// Says that a workstation has an application.
struct LinkRecord {
    FixedText<9> application;  ///< See hexKey().
    FixedText<37> key;
};

struct SystemItemRecord {
    FixedText<244> key;
    Le32 value;
    tdb::Blob<20000> data;
};

extern const tdb::TableDefinition<WorkstationRow> kWorkstations;
extern const tdb::TableDefinition<PartRow> kSecondParts;
extern const tdb::TableDefinition<PartRow> kThirdParts;
extern const tdb::TableDefinition<AppFoundRow> kAppsFound;

// For tdb::EngineRecord only.
extern const tdb::TableDefinition<InfoRecord> kInfo;
extern const tdb::TableDefinition<ChangeRecord> kChanges;
extern const tdb::TableDefinition<TrackedFile> kTrackedFiles;
extern const tdb::TableDefinition<ContentRecord> kContents;
extern const tdb::TableDefinition<LinkRecord> kLinks;
extern const tdb::TableDefinition<SystemItemRecord> kSystemItems;

/// For opening the file with the engine.
constexpr DatabaseKind kInventoryFile{dbTag("SCHM"), 0x0100, 31744};
constexpr std::uint16_t kSharedOpenFlags = kDbKeepDanglingKeys | kDbRetryLocked | kDbTestLocks;

/// "%08lx".
std::string hexKey(std::uint32_t id);
/// Chunks are numbered from 0.
std::string contentKey(std::uint32_t fileId, std::uint32_t chunk);
/// Both counts 0, and the labels "Custom Field #1" and so on.
InfoRecord defaultInfo();

constexpr int kDatabaseFailure = 105;

/// Creates the file with its four tables and no INFO record. 0 or kDatabaseFailure.
[[nodiscard]] int CreateInventoryTables(std::string_view path);
/// The same, and adds the INFO record. If only that fails, the file's first user adds it.
[[nodiscard]] bool createInventory(std::string_view path);

}  // namespace tamrel::invdb
