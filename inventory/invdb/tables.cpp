#include "invdb/tables.h"

#include "base/format.h"
#include "tefdb/engine_record.h"
#include "tefdb/table.h"

namespace tamrel::invdb {
namespace {

using tdb::duplicates;
using tdb::field;
using tdb::unique;

constexpr tdb::Index kSchemaIndexes[] = {
    unique(kWorkstationByKey).at(0),
    duplicates(kWorkstationByUser).at(2),
    duplicates(kWorkstationBySite).at(3),
    duplicates(kWorkstationByStamp).at(4),
    unique(kSecondPartByKey).at(5),
    duplicates(kSecondPartByStamp).at(6),
    unique(kThirdPartByKey).at(7),
    duplicates(kThirdPartByStamp).at(8),
    unique(kAppFoundByKey).at(9),
    duplicates(kAppFoundByStamp).at(10),
    duplicates(kAppFoundByMacDirectory).at(11),
};

constexpr tdb::Index kOtherIndexes[] = {
    unique(kInfoByKey),       duplicates(kChangeByKey),       duplicates(kTrackedFileByKey),
    unique(kContentByKey),    duplicates(kLinkByApplication), duplicates(kLinkByKey),
    unique(kSystemItemByKey),
};

tdb::Field<InfoRecord> labelField(std::size_t number) {
    tdb::Field<InfoRecord> label = field(&InfoRecord::labels, "Label").as(kFieldVarChar);
    label.layout.size /= kCustomFieldCount;
    label.layout.offset += number * label.layout.size;
    return label;
}

}  // namespace

const tdb::TableDefinition<WorkstationRow> kWorkstations{
    {.number = kWorkstationByKey, .name = "InvRecTable", .indexes = kSchemaIndexes},
    {
        field(&WorkstationRow::key, "InvKey").index(kWorkstationByKey),
        field(&WorkstationRow::userName, "InvUserName").index(kWorkstationByUser),
        field(&WorkstationRow::stamp, "InvRepFlag").index(kWorkstationByStamp),
        field(&WorkstationRow::header, "InvHeader"),
        field(&WorkstationRow::blob, "InvBlobData"),
        field(&WorkstationRow::siteId, "InvSiteID").index(kWorkstationBySite),
        field(&WorkstationRow::compressionType, "InvCompressionType"),
        field(&WorkstationRow::compressionSize, "InvCompressionSize"),
    }};

const tdb::TableDefinition<PartRow> kSecondParts{
    {.number = kSecondPartByKey, .name = "InvRecTable2", .indexes = kSchemaIndexes},
    {
        field(&PartRow::key, "InvKey2").index(kSecondPartByKey),
        field(&PartRow::stamp, "InvRepFlag2").index(kSecondPartByStamp),
        field(&PartRow::blob, "InvBlobData2"),
        field(&PartRow::compressionType, "InvCompressionType2"),
        field(&PartRow::compressionSize, "InvCompressionSize2"),
    }};

const tdb::TableDefinition<PartRow> kThirdParts{
    {.number = kThirdPartByKey, .name = "InvRecTable3", .indexes = kSchemaIndexes},
    {
        field(&PartRow::key, "InvKey3").index(kThirdPartByKey),
        field(&PartRow::stamp, "InvRepFlag3").index(kThirdPartByStamp),
        field(&PartRow::blob, "InvBlobData3"),
        field(&PartRow::compressionType, "InvCompressionType3"),
        field(&PartRow::compressionSize, "InvCompressionSize3"),
    }};

const tdb::TableDefinition<AppFoundRow> kAppsFound{
    {.number = kAppFoundByKey, .name = "InvAppFoundTable", .indexes = kSchemaIndexes},
    {
        field(&AppFoundRow::key, "AppFoundKey").index(kAppFoundByKey),
        field(&AppFoundRow::path, "AppFoundPath"),
        field(&AppFoundRow::flags, "AppFoundFlags"),
        field(&AppFoundRow::count, "AppFoundCount"),
        field(&AppFoundRow::unknownCount, "AppFoundUnknown"),
        // These two have each other's names, as in every database in use.
        field(&AppFoundRow::ids, "AppFoundRepFlag"),
        field(&AppFoundRow::stamp, "AppFoundData").index(kAppFoundByStamp),
        field(&AppFoundRow::macDirectoryId, "AppFoundMACDirID").index(kAppFoundByMacDirectory),
    }};

const tdb::TableDefinition<InfoRecord> kInfo{
    {.number = kInfoByKey, .indexes = kOtherIndexes},
    {field(&InfoRecord::key, "Key").index(kInfoByKey), field(&InfoRecord::workstationCount, "Workstations"),
     field(&InfoRecord::changeCount, "Changes"), labelField(0), labelField(1), labelField(2), labelField(3),
     labelField(4)}};

const tdb::TableDefinition<ChangeRecord> kChanges{
    {.number = kChangeByKey, .indexes = kOtherIndexes},
    {field(&ChangeRecord::key, "Key").index(kChangeByKey), field(&ChangeRecord::date, "Date"),
     field(&ChangeRecord::time, "Time").as(kFieldVarBinary), field(&ChangeRecord::agentWord, "Word"),
     field(&ChangeRecord::compressionType, "Compression"), field(&ChangeRecord::compressionSize, "Size"),
     field(&ChangeRecord::blob, "Items")}};

const tdb::TableDefinition<TrackedFile> kTrackedFiles{
    {.number = kTrackedFileByKey, .indexes = kOtherIndexes},
    {field(&TrackedFile::id, "Id"), field(&TrackedFile::key, "Key").index(kTrackedFileByKey),
     field(&TrackedFile::name, "Name"), field(&TrackedFile::path, "Path"), field(&TrackedFile::date, "Date"),
     field(&TrackedFile::time, "Time").as(kFieldVarBinary), field(&TrackedFile::size, "Size"),
     field(&TrackedFile::attributes, "Attributes").as(kFieldVarBinary),
     field(&TrackedFile::agentValue, "Value"), field(&TrackedFile::compressionType, "Compression")}};

const tdb::TableDefinition<ContentRecord> kContents{
    {.number = kContentByKey, .indexes = kOtherIndexes},
    {field(&ContentRecord::key, "Key").index(kContentByKey), field(&ContentRecord::length, "Length"),
     field(&ContentRecord::firstWord, "First"), field(&ContentRecord::secondWord, "Second"),
     field(&ContentRecord::data, "Data")}};

const tdb::TableDefinition<LinkRecord> kLinks{
    {.number = kLinkByKey, .indexes = kOtherIndexes},
    {field(&LinkRecord::application, "Application").index(kLinkByApplication),
     field(&LinkRecord::key, "Key").index(kLinkByKey)}};

const tdb::TableDefinition<SystemItemRecord> kSystemItems{
    {.number = kSystemItemByKey, .indexes = kOtherIndexes},
    {field(&SystemItemRecord::key, "Key").index(kSystemItemByKey), field(&SystemItemRecord::value, "Value"),
     field(&SystemItemRecord::data, "Data")}};

std::string hexKey(std::uint32_t id) {
    return formatText("%08lx", id);
}

std::string contentKey(std::uint32_t fileId, std::uint32_t chunk) {
    return formatText("%08lx%08lx", fileId, chunk);
}

InfoRecord defaultInfo() {
    InfoRecord info;
    info.key.assignCut(kInfoKey);
    for (std::size_t field = 0; field < kCustomFieldCount; ++field)
        info.labels[field].assignCut(formatText("Custom Field #%u", field + 1));
    return info;
}

int CreateInventoryTables(std::string_view path) {
    tdb::Database database(path);
    const TdbStatus status = database.create({kWorkstations, kSecondParts, kThirdParts, kAppsFound});
    return status == kTdbOk ? 0 : kDatabaseFailure;
}

bool createInventory(std::string_view path) {
    if (CreateInventoryTables(path) != 0) return false;
    const DbSession session;
    Database database;
    InfoRecord info = defaultInfo();
    if (database.open(session, std::string(path), kSharedOpenFlags, kInventoryFile))
        (void)tdb::EngineRecord(kInfo, info).add(database);
    return true;
}

}  // namespace tamrel::invdb
