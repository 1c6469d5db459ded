#pragma once

#include "handle/connection.h"
#include "records/field_values.h"

namespace tamrel::dbengine {

/// Whether a search or a read found no whole record.
constexpr bool isMissing(DbStatus status) {
    return status == kDbNotFound || status == kDbIncompleteRecord;
}

/// The data records of a file as one handle sees them, with the keys that their descriptions ask for. Records
/// lie in the records index under the empty key and their number. Each call takes the bracket that it needs.
class Records {
public:
    Records(Connection& connection, PSP& psp) : connection_(connection), psp_(psp) {}

    /// A failure leaves neither keys nor record behind.
    DbStatus add(ConstDescription fields);
    /// Adds a record of another file of the same word order, as it is stored.
    DbStatus adopt(ConstDescription fields, DbRecordNumber number, ByteView stored);
    DbStatus update(ConstDescription fields);
    DbStatus remove(ConstDescription fields);

    /// Reads the current record; the values last until the next call.
    DbResult<FieldValues> fetch(ConstDescription fields);
    /// The current record as it is stored; kDbNotFound or kDbIncompleteRecord if it is not all there.
    DbStatus load();
    const Bytes& stored() const { return stored_; }

    /// `key` is in the file's word order. These two set the current record, to none on failure.
    DbStatus find(int index, ByteView key, int mode);
    DbStatus skip(int index, int direction);

    DbStatus lock();
    DbStatus unlock();
    DbStatus testLock();

    /// Inside a write bracket: the next number of the file's counter.
    static DbResult<DbRecordNumber> countOff(Pager& pager);
    /// Inside a write bracket: keeps a number for reuse, if the handle reuses numbers.
    DbStatus giveBack(DbRecordNumber number);

private:
    struct FieldKey {
        int index = 0;
        bool unique = false;
        Key key;
    };
    using FieldKeys = std::vector<FieldKey>;

    Index records() { return connection_.index(kRecordsIndex); }
    WordOrder order() const { return connection_.header().order(); }
    DbResult<FieldKeys> keysOf(ConstDescription fields, const FieldValues& values) const;
    /// The keys of the current record, which is about to be changed.
    DbResult<FieldKeys> keysToChange(ConstDescription fields);
    DbResult<Bytes> encode(const FieldValues& values) const;
    DbStatus makeRoom(std::size_t keyCount, std::size_t recordSize);
    DbResult<DbRecordNumber> getNextRec();
    DbStatus insert(DbRecordNumber number, const FieldKeys& keys, ByteView stored);
    DbStatus addKey(const FieldKey& key, DbRecordNumber number);
    DbStatus delKey(const FieldKey& key, DbRecordNumber number);
    DbStatus chgKeyList(const FieldKeys& from, const FieldKeys& to);
    DbStatus moveKey(const FieldKey& from, const FieldKey& to);
    DbStatus arrive(int index, DbStatus status);
    DbStatus checkCurrentExists();
    DbStatus reportMissing(DbStatus status);

    Connection& connection_;
    PSP& psp_;
    Bytes stored_;
};

}  // namespace tamrel::dbengine
