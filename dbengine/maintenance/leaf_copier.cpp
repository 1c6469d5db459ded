/*
 * Salvages entries by scanning a file node by node and adding what its leaves hold to another file
 * through the normal insertion. Keys are converted from the word order of the source to that of
 * the target on the way. Damage is noted and passed over, while a failed read or write ends the
 * copying.
 */
#include "maintenance/leaf_copier.h"

namespace tamrel::dbengine {

LeafCopier::LeafCopier(Connection& source, Connection& target)
    : source_(source), target_(target), sourceLayout_(target.header()) {
    std::ranges::copy(source.header().orderMark, sourceLayout_.orderMark);
}

DbStatus LeafCopier::copyCounters() {
    return target_.writing([&] {
        const Header& old = source_.header();
        Header& header = target_.pager().changeHeader();
        header.nextRecord = old.nextRecord;
        header.releasedNumbers = old.releasedNumbers;
        header.recordCount = old.recordCount;
        header.setCustom(ByteView(old.custom, old.customLength));
        return kDbOk;
    });
}

DbStatus LeafCopier::copy(const Filter& wanted, const std::function<void()>& progress) {
    const Result<std::uint64_t> size = source_.pager().file().size();
    if (!size) return kDbReadError;
    Node node;
    // Only whole nodes are read; a shorter rest at the end of the file is left out. The limit is
    // the size of the file and not the header's node count.
    for (NodeNumber number = 0; offsetOf(number) + kNodeSize <= *size; ++number) {
        DB_TRY(source_.pager().readImage(number, node.image()));
        progress();
        if (node.image() == NodeImage{}) continue;  // never used
        const DbStatus parsed = node.parse(sourceLayout_.order());
        const bool isPlausible = node.level >= Node::kFreeLevel && node.level < kMaxLevels;
        // A level outside the valid range counts as damage too, since such a node may once have
        // been a leaf. A leaf that parses only in part still yields the entries that were read.
        metDamage_ |= !isPlausible || (node.isLeaf() && parsed != kDbOk);
        if (!node.isLeaf()) continue;
        // One write bracket for each leaf, so the entries of a leaf go in together.
        DB_TRY(target_.writing([&] {
            for (int slot = 0; slot < node.count(); ++slot)
                if (const Entry entry = node.entry(slot); entry.index() != kScratchIndex && wanted(entry))
                    DB_TRY(copyEntry(entry));
            return kDbOk;
        }));
    }
    return kDbOk;
}

DbStatus LeafCopier::copyEntry(Entry entry) {
    const int index = entry.index();
    const KeyRules& keys = target_.keys();
    if (keys.typeOf(index) == kDbKeySegmented) DB_TRY(keys.checkOrdered(index));
    // Only its description tells where the numbers of a data record lie.
    if (index == kRecordsIndex && sourceLayout_.order() != target_.header().order()) return kDbBadWordOrder;
    const std::optional<ByteView> storedKey = keys.keyOf(entry);
    if (!storedKey) {
        // Without a key the entry cannot be placed, so it is skipped and noted while the copying
        // goes on.
        metDamage_ = true;
        return kDbOk;
    }
    Key key(*storedKey);
    // Two steps, as the files may differ in word order: the source's rules bring the key into the
    // machine's order, the target's rules bring it into the order of the new file.
    KeyRules(sourceLayout_, target_.segments).convert(index, key.bytes());
    keys.convert(index, key.bytes());
    const ByteView data = entry.payload().subspan(key.size());
    return renamed(target_.index(index).addSegment(key.view(), entry.record(), entry.segmentByte(), data),
                   kDbKeyExists, kDbOk);
}

Header emptyHeaderLike(const Header& old) {
    Header header = Header::forNewFile(old.order());
    // Begins at element 1 because user indexes count from 1; the types of the engine's own indexes
    // stay as forNewFile() sets them.
    std::copy_n(old.keyTypes + 1, kDbLastUserIndex, header.keyTypes + 1);
    return header;
}

}  // namespace tamrel::dbengine
