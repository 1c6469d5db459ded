/*
 * Lays out the rows of three tables, numbers their indexes and declares the definitions through
 * which the tables are reached. Each of the three rows carries idText, which ties the data and the
 * targets of a configuration to its primary row.
 */
#pragma once

// The tables of Tefcfg.dat. See docs/formats/configurations.md.

#include "tefcfg/tefcfg.h"
#include "tefdb/definition.h"

namespace tamrel::tefcfg {

// Numbers run on from 1, so kByDescription is 7; a name put in the middle would renumber those
// after it.
enum CfgIndex : std::uint32_t {
    kByName = 1,
    kByIdText,
    kByIdNumber,
    kDataById,
    kTargetById,
    kByAlternateKey,
    kByDescription,
};

using StoredText = FixedText<256>;
/// The most that the engine stores in one value.
using StoredBytes = tdb::Blob<0x7A00>;

struct PrimaryRow {
    StoredText name;
    StoredText idText;
    Le32 id;
    StoredText alternateKey;
    Le32 targetCount;
    Le32 tefVer;
    Le32 appVer;
    StoredText description;
    Le32 dataLength;
    Le32 partCount;
};

struct DataRow {
    StoredText idText;
    StoredBytes parts;
    StoredBytes data;
};

// Holds one target, so a configuration with two targets takes two rows.
struct TargetRow {
    StoredText idText;
    TSO_OBJECT target;
};

extern const tdb::TableDefinition<PrimaryRow> kPrimaryTable;
extern const tdb::TableDefinition<DataRow> kDataTable;
extern const tdb::TableDefinition<TargetRow> kTargetTable;

}  // namespace tamrel::tefcfg
