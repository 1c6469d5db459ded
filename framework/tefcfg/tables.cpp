#include "tables.h"

namespace tamrel::tefcfg {
namespace {

using tdb::field;

enum PrimaryField : std::uint32_t { kIdField = 2, kAlternateKeyField = 3, kDescriptionField = 7 };

constexpr SCHMSEGFLDS kAlternateKeySegments[] = {tdb::ascending(kAlternateKeyField, kIndexStringNoCase),
                                                 tdb::ascending(kIdField, kIndexLong)};
constexpr SCHMSEGFLDS kDescriptionSegments[] = {tdb::ascending(kDescriptionField, kIndexStringNoCase),
                                                tdb::descending(kIdField, kIndexLong)};

constexpr tdb::Index kIndexes[] = {
    tdb::unique(kByName).at(1),
    tdb::unique(kByIdText).at(4),
    tdb::unique(kByIdNumber, kIndexLong).at(0),
    tdb::unique(kDataById).at(2),
    tdb::duplicates(kTargetById).at(3),
    tdb::unique(kByAlternateKey, kAlternateKeySegments).at(5),
    tdb::duplicates(kByDescription, kDescriptionSegments).at(6),
};

constexpr std::uint32_t kDeclaredSize = 255;

template <class Row>
tdb::Field<Row> longText(StoredText Row::*member, const char* name) {
    return field(member, name).as(kFieldLongVarChar).declaredSize(kDeclaredSize);
}

tdb::Field<DataRow> longBytes(StoredBytes DataRow::*member, const char* name) {
    return field(member, name).as(kFieldLongVarBinary).declaredSize(kDeclaredSize);
}

}  // namespace

const tdb::TableDefinition<PrimaryRow> kPrimaryTable{
    {.number = kByAlternateKey, .name = "TefCfg Primary Data", .indexes = kIndexes},
    {
        longText(&PrimaryRow::name, "TefAppName").index(kByName),
        longText(&PrimaryRow::idText, "TefCfgId[sz]").index(kByIdText).link().hidden(),
        field(&PrimaryRow::id, "TefCfgId").index(kByIdNumber).hidden(),
        longText(&PrimaryRow::alternateKey, "AlternateKey"),
        field(&PrimaryRow::targetCount, "TSOCount"),
        field(&PrimaryRow::tefVer, "TefVer"),
        field(&PrimaryRow::appVer, "AppVer"),
        longText(&PrimaryRow::description, "CfgDesc"),
        field(&PrimaryRow::dataLength, "AppBinLen"),
        field(&PrimaryRow::partCount, "AppBinCount"),
        tdb::segmentedKey("NameSeg1", kByAlternateKey).declaredSize(kDeclaredSize),
        tdb::segmentedKey("NameSeg2", kByDescription).declaredSize(kDeclaredSize),
    }};

const tdb::TableDefinition<DataRow> kDataTable{
    {.number = kDataById, .name = "TefCfg Binary Data", .indexes = kIndexes},
    {
        longText(&DataRow::idText, "TefCfgId").index(kDataById).link(),
        longBytes(&DataRow::parts, "AppBinInfo"),
        longBytes(&DataRow::data, "AppBin"),
    }};

const tdb::TableDefinition<TargetRow> kTargetTable{
    {.number = kTargetById, .name = "TefCfg TSO Objects", .indexes = kIndexes},
    {
        longText(&TargetRow::idText, "TefCfgId").index(kTargetById).link(),
        field(&TargetRow::target, "TsoOjects").as(kFieldLongVarBinary),
    }};

}  // namespace tamrel::tefcfg
