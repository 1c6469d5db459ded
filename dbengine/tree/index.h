#pragma once

#include "tree/tree.h"

namespace tamrel::dbengine {

/// Where a handle stands in one index. The key and record pointer are the position; leaf and slot only spare
/// the search while no node has changed.
struct Cursor {
    enum State {
        kUnset,
        kOnEntry,
        kDeleted,  ///< This handle has deleted the entry.
        kBeforeFirst,
        kAfterLast,  ///< Nothing followed the key and record pointer.
    };

    State state = kUnset;
    Key key;
    std::int32_t record = 0;

    std::uint64_t version = 0;
    NodeNumber leaf = kNoNode;
    int slot = 0;

    bool backward = false;
    LoopGuard guard;  ///< Spans the steps in one direction, so that a caller's walk ends too.
};

/// The records of one index: key, record pointer and data, which is cut into as many entries as it needs.
/// For use inside a bracket. Keys are in the file's word order. Every operation moves the cursor.
class Index {
public:
    Index(Pager& pager, const KeyRules& keys, int number, Cursor& cursor, bool restructure);

    static std::size_t segmentsFor(std::size_t keyLength, std::size_t dataLength);
    static bool fits(std::size_t keyLength, std::size_t dataLength);

    const Cursor& cursor() const { return cursor_; }
    /// The new nodes that adding one entry can take.
    int nodesPerAdd() const;

    /// Goes to the first record at or after key and record pointer: kDbOk, kDbOtherRecord, kDbGreaterKey, or
    /// kDbNotFound if the index has none.
    DbStatus find(ByteView key, std::int32_t record = 0);
    /// kDbNotFound unless there is just this record.
    DbStatus findExact(ByteView key, std::int32_t record);
    /// Goes to the first record with a greater key.
    DbStatus findGreater(ByteView key);
    DbStatus first();
    DbStatus last();
    DbStatus nextKey();
    DbStatus prevKey();
    /// Makes sure that the record under the cursor still exists; kDbNoCurrentRecord if someone else deleted
    /// it.
    DbStatus recall();
    bool cursorHasKey(ByteView key) const { return keys_.compareKeys(number_, cursor_.key.view(), key) == 0; }

    /// The data of the record that the cursor has just reached; kDbIncompleteRecord if segments are missing.
    DbStatus readData(Bytes& data);

    /// kDbKeyExists if there is a record of this key and record pointer or, if `unique`, of this key.
    DbStatus add(ByteView key, std::int32_t record, ByteView data = {}, bool unique = false);
    /// Adds one segment as it is.
    DbStatus addSegment(ByteView key, std::int32_t record, std::uint8_t segmentByte, ByteView data);
    /// Removes all the segments that there are of a record.
    DbStatus remove(ByteView key, std::int32_t record);
    DbStatus replace(ByteView key, std::int32_t record, ByteView data);

private:
    Probe cursorProbe(int segment) const { return {number_, cursor_.key.view(), cursor_.record, segment}; }
    bool hasPlace() const { return cursor_.state == Cursor::kOnEntry && cursor_.version == pager_.version(); }
    bool hasOtherKeysAround(Place place, ByteView key) const;
    DbResult<Place> cursorPlace();
    /// The start of a new walk.
    DbResult<Place> seek(const Probe& probe);
    DbStatus goForward(Place place, bool toRecordStart);
    DbStatus goBack(Place place);
    DbStatus standOn(Place place);
    void standAt(Cursor::State state, ByteView key, std::int32_t record);
    void face(bool backward);

    Pager& pager_;
    const KeyRules& keys_;
    int number_;
    Cursor& cursor_;
    bool restructure_;
    Tree tree_;
};

}  // namespace tamrel::dbengine
