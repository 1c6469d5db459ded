// The files behind the library's handles, and what the families of operations share.
#pragma once

#include <string>

#include "vellsl/record_cursor.h"
#include "vellsm/vellsm.h"

namespace tamrel::vellsm {

using vellsl::Found;
using vellsl::RecordCursor;
using vellsl::underFileLock;

struct OpenFiles {
    Database licenses;
    Database log;
    std::string server;  ///< That holds the licence database.
};

/// Null for a handle that is not open.
OpenFiles* filesOf(LSMHANDLE handle);

/// Delivers where a step through a list has landed; a record that does not belong ends the list.
template <class Row, class Record>
LsStatus deliver(Found found, const RecordCursor<Row>& cursor, bool belongs, Record* record) {
    if (found == Found::kYes && !belongs) return kLsNoMoreRecords;
    if (found == Found::kYes && record) cursor.copyTo(*record);
    return vellsl::statusOf(found, kLsNoMoreRecords);
}

/// Reads the record at an address, or the current one.
template <class Row, class Record>
bool readInto(Record& record, Database& file, const tdb::TableDefinition<Row>& table,
              DbRecordNumber address) {
    RecordCursor cursor(file, table);
    if (cursor.readAt(address == kLsmCurrentRecord ? file.current() : address) != Found::kYes) return false;
    cursor.copyTo(record);
    return true;
}

/// Deletes the first record that has the key; kLsNoMoreRecords if there is none.
template <class Row>
LsStatus deleteByKey(PSP* file, const tdb::TableDefinition<Row>& table, std::uint32_t index,
                     std::string_view key) {
    return underFileLock(file, [&] {
        RecordCursor cursor(file, table);
        const Found found = cursor.find(index, key);
        return found == Found::kYes ? vellsl::statusOf(cursor.remove())
                                    : vellsl::statusOf(found, kLsNoMoreRecords);
    });
}

/// Repeats a deletion, under one lock, until it finds nothing more.
template <class DeleteOne>
LsStatus deleteAll(PSP* file, DeleteOne deleteOne) {
    return underFileLock(file, [&] {
        LsStatus status = kLsSuccess;
        while (status == kLsSuccess) status = deleteOne();
        return status == kLsNoMoreRecords ? kLsSuccess : status;
    });
}

template <std::size_t Size>
void convertToAnsi(FixedText<Size>& text) {
    text.assignCut(oemToAnsi(text));
}

template <class Record>
void convertProductToAnsi(Record& record) {
    convertToAnsi(record.publisher);
    convertToAnsi(record.product);
    convertToAnsi(record.version);
}

/// Gives the record the three product texts of a licence, or empty ones if that cannot be read.
template <class Record>
void takeProductFrom(Database& file, DbRecordNumber licenseAddress, Record& record) {
    const DbRecordNumber current = file.current();
    LicenseRow license;
    if (licenseAddress != kLsmCurrentRecord) readInto(license, file, kLicenseTable, licenseAddress);
    file.setCurrent(current);
    record.publisher = license.publisher;
    record.product = license.product;
    record.version = license.version;
}

}  // namespace tamrel::vellsm
