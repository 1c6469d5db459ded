// Building a second file from the leaves or the records of a first.

#include "dbengine/cursor.h"
#include "dbengine/database.h"
#include "dbengine/maintenance.h"
#include "handle/handles.h"
#include "handle/opening.h"
#include "maintenance/leaf_copier.h"
#include "records/replicated_records.h"

namespace tamrel {

using namespace dbengine;

namespace {

/// Closes `target`.
DbStatus copyLeaves(Connection& source, PSP* target, const DbNodeProgress& progress) {
    const DbStatus status = withConnection(target, [&](Connection& connection) {
        connection.securityLevel = kLevelLazy;
        LeafCopier copier(source, connection);
        DB_TRY(copier.copyCounters());
        std::int32_t nodes = 0;
        DB_TRY(copier.copy([](Entry) { return true; },
                           [&] {
                               // Counts from 0 and includes nodes that the copier then passes
                               // over, such as unused ones.
                               if (progress) progress(nodes++, target);
                           }));
        // Damage does not stop the copying. It is reported at the end, when the entries that could
        // be read are already in the target.
        return copier.metDamage() ? kDbCorruptNode : kDbOk;
    });
    // Runs after a failed copy too. A failure of the copy takes precedence over one of closing.
    return firstFailure(status, MCLOSE(target));
}

/// Adds one stored record and its keys; false if the record does not suit the description or a key is
/// refused.
DbResult<bool> adopt(Records& records, const KeyRules& keys, const DATALIST* description,
                     DbRecordNumber number, ByteView stored) {
    const ConstDescription given = fieldsOf(description);
    // The caller's description is const, and retyping the stamp field changes it, so this works on
    // a copy.
    std::vector<DATALIST> fields(given.begin(), given.end());
    if (DATALIST* stamp = Stamp::findIn(fields)) Stamp::retype(*stamp);
    DB_TRY(checkDescription(fields, keys, Use::kRead));
    const DbStatus status = records.adopt(fields, number, stored);
    // These statuses end the whole build. Other refusals concern this record alone: its number is
    // given back, and the caller goes on with the next.
    if (isFault(status) || status == kDbBadSegments) return status;
    if (status != kDbOk) DB_TRY(records.giveBack(number));
    return status == kDbOk;
}

}  // namespace

DbStatus CBUILD(const char* oldPath, const char* newPath, const INDEXLIST* indexes) {
    if (!oldPath || !newPath) return kDbBadParameter;
    const auto [source, opened] = connect(oldPath, kDbExclusive);
    if (opened != kDbOk) return kDbCannotOpenOld;
    const Header& old = source->header();
    const DbResult<Header> header = indexes ? headerFor(old.order(), indexes) : emptyHeaderLike(old);
    Database target;
    // The order matters: the header's value counts only if its status is kDbOk, and the file has
    // to exist before it is opened. A failure in any of the three gives the same status.
    if (header.status != kDbOk || createDatabase(newPath, header.value) != kDbOk ||
        BOPEN(target, newPath, kDbExclusive, indexes) != kDbOk)
        return kDbCannotCreateNew;
    // Gives the indexes the same trees as in the old file. This has to precede the copying,
    // because ADDROOT wants an index to be empty.
    for (int index = 1; index <= kLastIndex; ++index)
        if (const int tree = old.treeOf(index); tree >= 2 && tree <= kLastTree)
            DB_TRY(ADDROOT(target, index, tree));
    return copyLeaves(*source, target, {});
}

// The target is closed once copying has begun; the earlier returns leave it open.
DbStatus _BBUILD(const char* oldPath, PSP* target, int wordOrder, const DbNodeProgress& progress) {
    if (!oldPath) return kDbBadParameter;
    if (wordOrder < kDbIntelOrder || wordOrder > kDbMachineOrder) return kDbBadWordOrder;
    const auto [source, opened] = connect(oldPath, kDbExclusive);
    if (opened != kDbOk) return kDbCannotOpenOld;
    // The order is only compared, never converted: kDbOtherOrder asks for a source whose words are
    // swapped, the other values for one whose words are not.
    if (source->header().order().swapped != (wordOrder == kDbOtherOrder)) return kDbBadWordOrder;
    return copyLeaves(*source, target, progress);
}

DbStatus BBUILD(const char* oldPath, PSP* target, int wordOrder) {
    return _BBUILD(oldPath, target, wordOrder, {});
}

DbStatus DBUILD(PSP* source, PSP* target, void* buffer, std::uint16_t size, const DATALIST* description,
                const DbDescribeRecord& describe) {
    if (!buffer || (!description && !describe)) return kDbBadParameter;
    // Holding the connection keeps it alive until its header is read again at the end.
    const std::shared_ptr<const Connection> old = connectionOf(source);
    if (!old) return kDbNotOpen;
    DB_TRY(CSETFILE(target, kLevelLazy));
    // Held over the whole loop, so the records and the nextRecord taken at the end belong to one
    // state of the source.
    const ReadLock unchanging(source);
    if (!unchanging) return source->status;

    return whileWriting(target, [&](Connection& connection) -> DbStatus {
        if (old->header().order() != connection.header().order()) return kDbBadWordOrder;
        Records records(connection, *target);
        std::int32_t count = 0;
        // The first round moves with CFIRST and later ones with CNEXT. Only kDbNotFound ends the
        // loop normally; other failures leave it through the status check inside.
        for (auto move = CFIRST; move(source, kRecordsIndex, buffer, size) != kDbNotFound; move = CNEXT) {
            DB_TRY(source->status);
            if (source->returnedLength > size) return kDbBufferOverflow;
            const ByteView stored(static_cast<const std::uint8_t*>(buffer), source->dataLength);
            const DbRecordNumber number = source->recordPointer;
            const std::uint8_t recordByte = ByteReader(stored).skip(kRecordByteOffset).u8();
            // If both are given, `describe` wins. It learns how many records have been added so
            // far, not how many were read, and cancels the build by returning null.
            const DATALIST* const fields = describe ? describe(source, recordByte, count) : description;
            if (!fields) return kDbCancelled;
            DB_ASSIGN(const bool added, adopt(records, connection.keys(), fields, number, stored));
            // Adds 0 for a refused record, so the count covers only what is in the target: 10
            // records read with 2 refused give 8.
            count += added;
        }
        Header& header = connection.pager().changeHeader();
        header.recordCount = count;
        // Numbering goes on where the source left off, even if its last records were deleted or
        // refused.
        header.nextRecord = old->header().nextRecord;
        return kDbOk;
    });
}

}  // namespace tamrel
