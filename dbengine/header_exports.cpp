// The header's counters, custom information and trees.

#include <bit>

#include "dbengine/cursor.h"
#include "handle/handles.h"
#include "records/records.h"

namespace tamrel {

using namespace dbengine;

namespace {

bool isOwnTree(int tree) {
    return tree >= 1 && tree <= kLastTree;
}

}  // namespace

DbStatus CNEXTREC(PSP* psp) {
    return whileWriting(psp, [&](Connection& connection) -> DbStatus {
        // The number is counted off within a write bracket, so that two handles cannot draw the
        // same one.
        DB_ASSIGN(psp->recordPointer, Records::countOff(connection.pager()));
        return kDbOk;
    });
}

DbStatus CGETCNT(PSP* psp) {
    return whileReading(psp, [&](Connection& connection) {
        // The count comes back in recordPointer and replaces the record number that was there.
        psp->recordPointer = connection.header().recordCount;
        return kDbOk;
    });
}

DbStatus CSETCNT(PSP* psp, std::int32_t count) {
    return whileWriting(psp, [&](Connection& connection) {
        // The count is taken as given; no records are counted here.
        connection.pager().changeHeader().recordCount = count;
        return kDbOk;
    });
}

DbStatus CGETCUST(PSP* psp, void* buffer, int size) {
    return whileReading(psp, [&](Connection& connection) {
        if (!buffer || size < 0) return kDbBadParameter;
        // With 100 bytes stored and a size of 40, dataLength becomes 100 and returnedLength 40.
        // The buffer then holds the first 40 bytes, although the status is kDbBufferOverflow.
        psp->dataLength = static_cast<std::uint16_t>(connection.header().customLength);
        psp->returnedLength = static_cast<std::uint16_t>(std::min<int>(psp->dataLength, size));
        std::copy_n(connection.header().custom, psp->returnedLength, static_cast<std::uint8_t*>(buffer));
        return psp->returnedLength < psp->dataLength ? kDbBufferOverflow : kDbOk;
    });
}

DbStatus CSETCUST(PSP* psp, const void* data, int length) {
    return whileWriting(psp, [&](Connection& connection) {
        // Null data is accepted with a length of 0, which leaves the custom information empty.
        if (length < 0 || length > int{sizeof(DBCUSTOMINFO)} || (length > 0 && !data)) return kDbBadParameter;
        connection.pager().changeHeader().setCustom(ByteView(static_cast<const std::uint8_t*>(data), length));
        return kDbOk;
    });
}

DbStatus HDRUPDTE(PSP* psp) {
    return whileWriting(psp, [](Connection& connection) { return connection.pager().writeHeader(); });
}

// The image has the word order of the file, not that of the machine; CHKHDR converts it back
// before it validates.
DbStatus SETHDR(PSP* psp, DbHeaderImage* image) {
    return whileReading(psp, [&](Connection& connection) {
        if (!image) return kDbBadParameter;
        *image = std::bit_cast<DbHeaderImage>(connection.header().converted());
        return kDbOk;
    });
}

// Uses no handle, so an image can be checked without an open file.
DbStatus CHKHDR(PSP*, const DbHeaderImage* image) {
    return image ? std::bit_cast<Header>(*image).converted().validate() : kDbBadParameter;
}

DbStatus ADDROOT(PSP* psp, int index, int tree) {
    return whileWriting(psp, [&](Connection& connection) {
        if (!isIndex(index) || !isOwnTree(tree)) return kDbBadParameter;
        // Comes before the check for entries, so that repeating an assignment succeeds even when
        // the index is in use.
        if (connection.header().treeOf(index) == tree) return kDbOk;
        DB_TRY(connection.checkEmpty(index));  // its entries would stay behind, out of reach
        // Several indexes may share a tree, so it is planted only for the first of them, and
        // before the header refers to it.
        if (!connection.header().hasTree(tree))
            DB_TRY(Tree(connection.pager(), connection.keys(), tree).plant());
        // Indexes count from 1 and the array from 0, so index 1 has element 0.
        connection.pager().changeHeader().indexTrees[index - 1] = static_cast<std::uint8_t>(tree);
        return kDbOk;
    });
}

DbStatus DROPROOT(PSP* psp, int tree) {
    return whileWriting(psp, [&](Connection& connection) {
        if (!isOwnTree(tree) || !connection.header().hasTree(tree)) return kDbBadParameter;
        DB_TRY(Tree(connection.pager(), connection.keys(), tree).fell());
        // Each index that used the tree loses it: dropping tree 2 turns 2, 3, 2 into 0, 3, 0.
        std::ranges::replace(connection.pager().changeHeader().indexTrees, tree, 0);
        return kDbOk;
    });
}

}  // namespace tamrel
