/*
 * Takes entries that break the order out of the trees of a database, and can save them in a second
 * file. _CCHECK opens the files, repairTrees goes through the trees, and OrderRepair visits the
 * entries of one tree along its leaves. A record is kept only as a whole, so segments stay on a
 * list until the last one of their record has come. If the order breaks before that, they are
 * taken out as well.
 */
#include "dbengine/cursor.h"
#include "dbengine/database.h"
#include "dbengine/maintenance.h"
#include "handle/handles.h"
#include "handle/opening.h"
#include "maintenance/leaf_copier.h"
#include "maintenance/leaf_walk.h"
#include "tree/checker.h"

namespace tamrel {

using namespace dbengine;

namespace {

/// Takes the entries that are out of order out of one tree, each with the unfinished record before it.
class OrderRepair {
public:
    /// `removed` receives them, and may be null.
    OrderRepair(Connection& connection, Connection* removed) : connection_(connection), removed_(removed) {}

    DbStatus run(int treeNumber, const std::function<void()>& progress) {
        DB_TRY(walkLeaves(
            connection_, treeNumber, [&](Tree& tree, Place& place) { return visit(tree, place); }, progress));
        // A record that still lacks its end after the last leaf can no longer be completed, so its
        // segments go too.
        Tree tree(connection_.pager(), connection_.keys(), treeNumber);
        return connection_.writing([&] { return removeUnfinished(tree); });
    }

    bool removedSomething() const { return removedSomething_; }

private:
    struct Segment {
        NodeNumber leaf;
        int slot;
    };

    DbStatus visit(Tree& tree, Place& place) {
        const std::optional<Entry> before = last_ ? std::optional(last_->view()) : std::nullopt;
        const Entry entry = place.entry();
        // `before` is the last entry that still stands, or null at the start of the tree.
        if (followsInOrder(connection_.keys(), before ? &*before : nullptr, entry)) {
            // Keeps a copy of its own, since the node's bytes may change or go before the next
            // entry is compared.
            last_.emplace(entry, connection_.header().order());
            unfinished_.push_back({place.node->number, place.slot++});
            if (entry.endsRecord()) {
                lastFinished_ = last_;
                unfinished_.clear();
            }
            return kDbOk;
        }
        DB_TRY(remove(tree, place));
        // The segments listed for this leaf lie before the place, and their removal shifts it.
        // With slots 3 and 4 listed and the bad entry at 5, the next entry slides to 5 and then to
        // 3, which is 5 - 2. Segments in earlier leaves shift nothing. The count has to be taken
        // before the list is emptied.
        place.slot -= static_cast<int>(std::ranges::count(unfinished_, place.node->number, &Segment::leaf));
        return removeUnfinished(tree);
    }

    DbStatus removeUnfinished(Tree& tree) {
        // Goes from the last segment to the first, so that the slots still on the list stay right.
        for (; !unfinished_.empty(); unfinished_.pop_back()) {
            Place place{nullptr, unfinished_.back().slot};
            DB_ASSIGN(place.node, connection_.pager().nodeRead(unfinished_.back().leaf, 0));
            if (!place.atEntry()) return kDbCorruptNode;
            DB_TRY(remove(tree, place));
        }
        // The removed segments no longer count for the order, so the next entry is compared with
        // the end of the last whole record.
        last_ = lastFinished_;
        return kDbOk;
    }

    DbStatus remove(Tree& tree, Place place) {
        // Saved before the erase, because the entry is a view into the node.
        if (removed_) DB_TRY(save(place.entry()));
        removedSomething_ = true;
        return tree.erase(place, false);
    }

    DbStatus save(Entry entry) {
        const std::optional<ByteView> key = connection_.keys().keyOf(entry);
        if (!key) return kDbCorruptNode;
        return removed_->writing([&] {
            // The payload is the key followed by the data.
            const ByteView data = entry.payload().subspan(key->size());
            // A segment that the second file already has is no failure, and the first copy stays.
            return renamed(
                removed_->index(entry.index()).addSegment(*key, entry.record(), entry.segmentByte(), data),
                kDbKeyExists, kDbOk);
        });
    }

    Connection& connection_;
    Connection* removed_;
    std::optional<LooseEntry> last_;
    std::optional<LooseEntry> lastFinished_;
    std::vector<Segment> unfinished_;
    bool removedSomething_ = false;
};

DbStatus repairTrees(PSP& psp, Connection* removed, const DbNodeProgress& progress) {
    Connection& connection = *connectionOf(&psp);
    DbStatus result = kDbOk;
    std::int32_t nodes = 0;
    // The node count given to `progress` starts at 0 and runs on across the trees.
    for (int tree = 0; tree <= kLastTree; ++tree) {
        if (!connection.header().hasTree(tree)) continue;
        OrderRepair repair(connection, removed);
        const DbStatus status = repair.run(tree, [&] {
            if (progress) progress(nodes++, &psp);
        });
        // An unreadable node ends the work on its tree only, and the next tree is still repaired.
        // Any other failure ends the whole run.
        const bool isUnreadable = status == kDbCorruptNode || status == kDbReadError;
        if (status != kDbOk && !isUnreadable) return status;
        if (isUnreadable || repair.removedSomething()) result = kDbKeysRemoved;
    }
    return result;
}

}  // namespace

DbStatus _CCHECK(const char* path, const char* removedPath, const INDEXLIST* indexes,
                 const DbNodeProgress& progress) {
    Database database;
    DB_TRY(BOPEN(database, path, kDbExclusive, indexes));
    Connection& connection = *connectionOf(database);
    Database removed;
    if (removedPath) {
        // The header is made like the source's, so that saved entries fit the new file.
        DB_TRY(createDatabase(removedPath, emptyHeaderLike(connection.header())));
        DB_TRY(BOPEN(removed, removedPath, kDbExclusive, indexes));
    }
    // Damage is what this is for. The marker stays, so the next user checks the file.
    connection.pager().overlookMarker();
    const DbStatus status = repairTrees(*database.psp(), connectionOf(removed).get(), progress);
    // Both files are closed whatever the repair gave, since the closes are arguments and run
    // before the statuses are compared.
    return firstFailure(status, firstFailure(removed ? MCLOSE(removed) : kDbOk, MCLOSE(database)));
}

DbStatus CCHECK(const char* path, const char* removedPath) {
    return removedPath ? _CCHECK(path, removedPath, nullptr, {}) : kDbBadParameter;
}

}  // namespace tamrel
