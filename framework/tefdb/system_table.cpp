/*
 * Stores the schema as small items in the engine file, one record for each, found by owner and
 * property together or by the table that wrote it. Reads and writes share one description, whose
 * entries point at member buffers for the key, the table's number and name, and the value. Each
 * engine call through it can overwrite those buffers, so results are copied out before the next
 * one. Lookups go through findAndRead() and readCurrent(), changes through write(), and failures
 * are reported to the shared diagnostics. The engine's cursor moves meanwhile and is put back when
 * the object ends.
 */
#include "system_table.h"

#include <algorithm>

#include "base/try_code.h"
#include "dbengine/veldb.h"

namespace tamrel::tefdb {
namespace {

// These numbers go into the record description as well as into searches, so changing their order
// would change the stored format.
enum SystemIndex : std::uint8_t { kByKey = kFirstSystemIndex, kByTableText, kByTableName };
constexpr std::size_t kValueField = 3;

// Joins the two without a separator, so one that a key needs must be part of owner or property.
std::string keyOf(std::string_view owner, std::string_view property) {
    return std::string(owner).append(property);
}

}  // namespace

SystemTable::SystemTable(PSP* psp, Diagnostics& diagnostics, TableName writer)
    : psp_(psp), diagnostics_(diagnostics), writer_(std::move(writer)), previousRecord_(psp->currentRecord) {}

// Lets a caller use the system table in the middle of its own walk without losing its place.
SystemTable::~SystemTable() {
    DBRECORDSET(psp_, previousRecord_);
}

// Just the first valueLength_ bytes of the buffer belong to this record; the rest may be left from
// earlier ones. On failure, value stays as it was.
TdbStatus SystemTable::read(std::string_view owner, std::string_view property, Bytes& value) {
    TAMREL_TRY_CODE(findAndRead(kByKey, keyOf(owner, property)));
    value = toBytes(ByteView(value_).first(valueLength_));
    return kTdbOk;
}

TdbStatus SystemTable::read(std::string_view owner, std::string_view property, std::uint32_t& value) {
    Bytes image;
    TAMREL_TRY_CODE(read(owner, property, image));
    value = ByteReader(image).u32();
    return kTdbOk;
}

TdbStatus SystemTable::read(std::string_view owner, std::string_view property, std::string& value) {
    Bytes image;
    TAMREL_TRY_CODE(read(owner, property, image));
    value = asText(image);
    return kTdbOk;
}

// Adds all the items or none: if the third of five fails, the first two are removed again. The
// status is kept from before the removal, which makes engine calls of its own.
TdbStatus SystemTable::add(std::string_view owner, const std::vector<Item>& items) {
    for (auto item = items.begin(); item != items.end(); ++item) {
        if (const TdbStatus status = write(DBRECORDADD, kTdbAddFailed, owner, *item)) {
            for (auto added = items.begin(); added != item; ++added) remove(owner, added->property);
            return status;
        }
    }
    return kTdbOk;
}

// A found item is left unchanged and gives kTdbOk, with its stored value in value_. Any failure
// other than a miss is returned, so a read error never leads to an add. The miss itself is
// expected, so its engine error is cleared.
TdbStatus SystemTable::addIfMissing(std::string_view owner, const Item& item) {
    const TdbStatus status = findAndRead(kByKey, keyOf(owner, item.property));
    if (status != kTdbNotFound) return status;
    forgive();
    return write(DBRECORDADD, kTdbAddFailed, owner, item);
}

TdbStatus SystemTable::replace(std::string_view owner, const Item& item) {
    TAMREL_TRY_CODE(addIfMissing(owner, item));
    // value_ holds the stored value if the item was found, or the new one if it was just added, so
    // an added item ends here. Otherwise the lookup has left the cursor on the record to update.
    if (std::ranges::equal(ByteView(value_).first(valueLength_), item.value)) return kTdbOk;
    return write(DBRECORDUPDATE, kTdbUpdateFailed, owner, item);
}

TdbStatus SystemTable::findTable(std::uint32_t number, TableName& table) {
    TAMREL_TRY_CODE(findAndRead(kByTableText, std::to_string(number)));
    table = tableOfRecord();
    return kTdbOk;
}

TdbStatus SystemTable::findTable(const std::string& name, TableName& table) {
    // A name this long has no room for its closing zero in a stored name, so no search is needed.
    if (name.size() >= kTdbNameSize) return kTdbNotFound;
    TAMREL_TRY_CODE(findAndRead(kByTableName, name));
    table = tableOfRecord();
    return table.number == 0 ? kTdbNotFound : kTdbOk;
}

// Many records can carry the same table, so each number is taken once, at its first record.
// Records with number 0 belong to no table and are passed over.
TdbStatus SystemTable::listTables(std::vector<TableName>& tables) {
    for (bool more = DBRECORDSKIP(psp_, kByTableName, kDbFirst); more;
         more = DBRECORDSKIP(psp_, kByTableName, kDbNext)) {
        TAMREL_TRY_CODE(readCurrent());
        TableName table = tableOfRecord();
        if (table.number != 0 && std::ranges::count(tables, table.number, &TableName::number) == 0)
            tables.push_back(std::move(table));
    }
    if (psp_->status == kDbNotFound && !tables.empty()) return kTdbOk;
    // kTdbNoMoreRecords says that there are no tables, which a walk that broke off has not shown.
    return diagnostics_.engineFailed(psp_->status == kDbNotFound ? kTdbNoMoreRecords : kTdbReadFailed,
                                     psp_->status);
}

TdbStatus SystemTable::forgive() {
    diagnostics_.forgetEngineError();
    return kTdbOk;
}

// A key that is absent gives kTdbNotFound, which addIfMissing() relies on; any other engine status
// becomes kTdbReadFailed.
TdbStatus SystemTable::findAndRead(int index, const std::string& key) {
    if (DBRECORDFIND(psp_, index, key.c_str(), kDbEqual)) return readCurrent();
    return diagnostics_.engineFailed(psp_->status == kDbNotFound ? kTdbNotFound : kTdbReadFailed,
                                     psp_->status);
}

TdbStatus SystemTable::readCurrent() {
    if (!DBRECORDREAD(psp_, describe(kLongerThanAnyValue)))
        return diagnostics_.engineFailed(kTdbReadFailed, psp_->status);
    // An empty value is not stored, and leaves the length as it was.
    const std::size_t length = description_[kValueField].length;
    // A stored value of 20 bytes sets the length to 20, while an untouched kLongerThanAnyValue
    // means 0.
    valueLength_ = length < kLongerThanAnyValue ? length : 0;
    return kTdbOk;
}

// Everything is checked before the engine is called. A value must stay shorter than
// kLongerThanAnyValue, because readCurrent() takes that length to mean an empty one.
TdbStatus SystemTable::write(bool (*operation)(PSP*, DATALIST*), TdbStatus failure, std::string_view owner,
                             const Item& item) {
    if (!key_.assign(keyOf(owner, item.property)) || !tableName_.assign(writer_.name) ||
        !tableText_.assign(writer_.number == 0 ? "" : std::to_string(writer_.number)) ||
        item.value.size() >= kLongerThanAnyValue)
        return kTdbBadArgument;
    std::ranges::copy(item.value, value_.begin());
    valueLength_ = item.value.size();
    return operation(psp_, describe(valueLength_)) ? kTdbOk
                                                   : diagnostics_.engineFailed(failure, psp_->status);
}

/// Undoes an add after a later failure, which is the one to report.
void SystemTable::remove(std::string_view owner, std::string_view property) {
    // Deletes only after a successful find, since the engine's delete works on the current record.
    if (DBRECORDFIND(psp_, kByKey, keyOf(owner, property).c_str(), kDbEqual))
        DBRECORDDELETE(psp_, describe(0));
}

TableName SystemTable::tableOfRecord() const {
    return {static_cast<std::uint32_t>(leadingInteger(tableText_)), tableName_.str()};
}

// Filled in anew for each call, because reading changes the value's length in it. The length is
// the real one for a write and kLongerThanAnyValue for a read. Only the key is unique: the table's
// number and name recur in each item it writes.
DATALIST* SystemTable::describe(std::size_t valueLength) {
    description_[0] = {kDbFieldString,    kDbKeyString, kDbDuplicates,
                       sizeof tableText_, kByTableText, &tableText_};
    description_[1] = {kDbFieldString,    kDbKeyString, kDbDuplicates,
                       sizeof tableName_, kByTableName, &tableName_};
    description_[2] = {kDbFieldString, kDbKeyString, kDbUnique, sizeof key_, kByKey, &key_};
    description_[kValueField] = {
        kDbFieldBinary, kDbKeyNone, kDbNotIndexed, static_cast<std::uint16_t>(valueLength), 0, value_.data()};
    return description_;
}

}  // namespace tamrel::tefdb
