// The LAN inventory, workstation by workstation. The old file numbers its indexes as the current one does.

#include "base/format.h"
#include "conversion.h"
#include "invdb/items.h"
#include "invdb/store.h"
#include "inventory_items.h"
#include "tautil/codec.h"

namespace tamrel::taconv {
namespace {

using namespace invdb;

// first() must place the old file on its info record before read() can decode it.
bool readInfo(OldDatabase& old, InfoRecord& info) {
    OldFields fields;
    fields.key(info.key, kInfoByKey).longs(info.workstationCount, info.changeCount);
    for (auto& label : info.labels) fields.text(label);
    return old.first(kInfoByKey) && old.read(fields);
}

/// A faulty record is left out, and the user is asked once for each workstation that has one.
class InventoryCopier {
public:
    InventoryCopier(Conversion& conversion, PSP* target) : conversion_(conversion), store_(target) {}

    // Takes info by value because both counts are replaced before it is stored. Keys that do not
    // match their records concern the whole file, so that question is asked once, without a
    // subject, before the walk.
    bool copyAll(InfoRecord info) {
        if (!old_.keysMatchRecords() && !conversion_.mayPassOverError()) return false;
        const bool walked = old_.forEach(kWorkstationByKey, {}, [this] {
            // This has to run before the tests below, as it sets diskFailed_, key_ and added_. A
            // disk failure then ends the walk without a question, a whole workstation skips the
            // question, and a faulty one leads to failure() for the wording.
            const bool isWhole = copyWorkstation();
            return !diskFailed_ && (isWhole || conversion_.mayPassOverError(failure())) &&
                   conversion_.advance();
        });
        // The totals are those of the rows really added. If the old file counts 10 workstations
        // and 1 is left out, the new info record says 9.
        info.workstationCount = workstationCount_;
        info.changeCount = changeCount_;
        return walked && store_.info.add(info) && old_.passIdCounterTo(store_.psp());
    }

private:
    /// What the user is told of a workstation that was not converted whole.
    std::string failure() const {
        // copyWorkstation() clears key_ before it reads, so an empty key means that the read
        // itself failed and there is no name to show.
        if (key_.empty()) return "A workstation could not be read.";
        return formatText("The workstation %s, %s, could not be converted whole.", key_,
                          added_ ? "which was kept" : "which was left out");
    }

    bool copyWorkstation() {
        WorkstationRow row;
        key_.clear();
        added_ = false;
        if (!old_.read(
                OldFields().key(row.key, kWorkstationByKey, kDbDuplicates).binary(row.header).blob(row.blob)))
            return false;
        key_ = row.key.str();
        std::optional<ItemList> items = ItemList::fromImage(row.blob.bytes());
        if (items) reshapeItems(*items, conversion_.siteId);
        // Everything that can rule the workstation out is tested before the first add, so a list
        // that cannot be decoded or packed, or a key already present, leaves no row behind.
        std::optional<PartRow> second, third;
        // The old keys need not be unique, and a second add would overwrite the first.
        if (!items || !pack(*items, row, second, third) || store_.workstations.find(row.key)) return false;
        AdministrativeItem administrative;
        items->get(AdministrativeItem::kTag, 0, writableBytesOf(administrative));
        // The row repeats the login name and the site outside the item list. The name is read
        // after reshapeItems(), when the item has the layout of AdministrativeItem.
        row.userName.assignCut(administrative.loginName);
        row.siteId.assignCut(conversion_.siteId);
        if (!add(store_.workstations, row) || (second && !add(store_.secondParts, *second)) ||
            (third && !add(store_.thirdParts, *third)))
            return false;
        // Set once the main row and its further parts are stored. A fault in the dependent records
        // below then makes the workstation incomplete but kept, and failure() says so.
        added_ = true;
        ++workstationCount_;

        const KeyRange own{row.key.str(), kKeyLength};
        bool isWhole = copyEach(kAppFoundByKey, own, [this] { return copyAppFound(); });
        // The &= evaluates its right side even when isWhole is already false, so a faulty record
        // of one kind does not keep the other kinds from being copied. With && they would be
        // skipped.
        isWhole &= copyEach(kLinkByKey, own, [this] { return copyLink(); });
        isWhole &= copyEach(kChangeByKey, own, [this] { return copyChange(); });
        isWhole &= copyEach(kTrackedFileByKey, own, [this] { return copyTrackedFile(); });
        isWhole &= copyEach(kSystemItemByKey, own, [this] { return copySystemItem(); });
        return isWhole;
    }

    /// Goes on after a faulty record, but answers false.
    bool copyEach(int index, const KeyRange& range, const std::function<bool()>& copy) {
        bool copiedAll = true;
        const bool walked = old_.forEach(index, range, [&] {
            copiedAll &= copy();
            // Only workstations and changes count towards the progress total, so this adds 0 and
            // merely notices a cancel. The cancel makes walked false, and mayPassOverError() then
            // answers false without asking.
            return !diskFailed_ && conversion_.advance(0);
        });
        return walked && copiedAll;
    }

    bool copyAppFound() {
        AppFoundRow row;
        return old_.read(OldFields()
                             .key(row.key, kAppFoundByKey)
                             .text(row.path)
                             .words(kDbFieldShort, row.flags, row.count, row.unknownCount)
                             .blob(row.ids)) &&
               add(store_.appsFound, row);
    }

    bool copyLink() {
        LinkRecord link;
        return old_.read(OldFields()
                             .key(link.application, kLinkByApplication, kDbDuplicates)
                             .key(link.key, kLinkByKey, kDbDuplicates)) &&
               add(store_.links, link);
    }

    bool copyChange() {
        ChangeRecord change;
        if (!old_.read(OldFields()
                           .key(change.key, kChangeByKey, kDbDuplicates)
                           .binary(change.date, change.time)
                           .words(kDbFieldShort, change.agentWord)
                           .blob(change.blob)) ||
            !reshape(change.blob) || !add(store_.changes, change))
            return false;
        // A change counts as one step of progress here, in addition to the advance(0) in
        // copyEach(). An unreadable or refused change is not counted in the new info record.
        ++changeCount_;
        return conversion_.advance();
    }

    bool copyTrackedFile() {
        TrackedFile file;
        if (!old_.read(OldFields()
                           .longs(file.id)
                           .key(file.key, kTrackedFileByKey, kDbDuplicates)
                           .text(file.name, file.path)
                           .binary(file.date, file.time)
                           .longs(file.size)
                           .binary(file.attributes)
                           .longs(file.agentValue)))
            return false;
        // The range is built from the old id, under which the old file keeps the chunks. It must
        // be taken before file.id is overwritten, or the walk would look for chunks under the new
        // id.
        const KeyRange chunks = KeyRange::startingWith(hexKey(file.id));
        // The file gets an id from the new database's own counter. kDbNoRecord means that none was
        // given, and then neither the file nor its chunks are stored.
        const DbRecordNumber id = DBUNIQUEIDGET(store_.psp());
        file.id = static_cast<std::uint32_t>(id);
        return id != kDbNoRecord && add(store_.trackedFiles, file) &&
               copyEach(kContentByKey, chunks, [&] { return copyChunk(file.id); });
    }

    bool copyChunk(std::uint32_t fileId) {
        ContentRecord chunk;
        Le32 number;
        Le16 length;
        if (!old_.read(OldFields()
                           .key(chunk.key, kContentByKey)
                           .longs(number)
                           .words(kDbFieldShort, length)
                           .blob(chunk.data)))
            return false;
        // The key read from the old file is replaced by one made of the new file id and the
        // chunk's number, so that the content stays attached to its renumbered file.
        chunk.key.assignCut(contentKey(fileId, number));
        chunk.length = length.value();
        chunk.firstWord = chunk.secondWord = length;
        // A chunk that claims more bytes than its blob holds is faulty. With a length of 500 and
        // 480 bytes of data it is not added.
        return length <= chunk.data.size && add(store_.contents, chunk);
    }

    bool copySystemItem() {
        SystemItemRecord item;
        return old_.read(OldFields().key(item.key, kSystemItemByKey).longs(item.value).blob(item.data)) &&
               add(store_.systemItems, item);
    }

    /// Reshaping makes items longer, so a list that filled its old record may outgrow it. It is then
    /// compressed, and if that is not enough, its further parts go into rows of their own, as the agents
    /// store them. False if even those do not hold it.
    static bool pack(const ItemList& items, WorkstationRow& row, std::optional<PartRow>& second,
                     std::optional<PartRow>& third) {
        // The plain form is tried first. On success compressionType and compressionSize keep the
        // values they had, and both further parts stay empty.
        if (const std::optional<Bytes> plain = packItems(items, kCompressionNone);
            plain && row.blob.assign(*plain))
            return true;
        row.compressionType = kCompressionDeflate;
        // The recorded size is that of the list before compression, not of the packed bytes.
        row.compressionSize = static_cast<std::uint32_t>(items.image().size());
        if (const std::optional<Bytes> packed = packItems(items, kCompressionDeflate);
            packed && row.blob.assign(*packed))
            return true;

        const auto packPart = [&](std::uint16_t part, std::optional<PartRow>& partRow) {
            const ItemList own = itemsOfRow(items, part);
            // A part without items gets no row: partRow stays empty, copyWorkstation() adds
            // nothing for it, and this counts as success.
            if (own.empty()) return true;
            const std::optional<Bytes> packed = packItems(own, kCompressionDeflate);
            partRow.emplace(PartRow{.key = row.key,
                                    .compressionType = kCompressionDeflate,
                                    .compressionSize = static_cast<std::uint32_t>(own.image().size())});
            return packed && partRow->blob.assign(*packed);
        };
        const ItemList main = itemsOfRow(items, kMainPart);
        const std::optional<Bytes> packed = packItems(main, kCompressionDeflate);
        // Replaces the size of the full list set above, since the main row now holds just its own
        // share of the items.
        row.compressionSize = static_cast<std::uint32_t>(main.image().size());
        return packed && row.blob.assign(*packed) && packPart(kSecondPart, second) &&
               packPart(kThirdPart, third);
    }

    /// The main row also keeps the items that belong to no part.
    static ItemList itemsOfRow(const ItemList& items, std::uint16_t row) {
        ItemList chosen;
        for (const auto& [key, data] : items) {
            const std::uint16_t part = partOfTag(key.tag);
            const bool isFurther = part == kSecondPart || part == kThirdPart;
            // Tags of the second and third parts go to their own lists, and whatever else
            // partOfTag() answers goes to the main one. An item therefore lands in exactly one of
            // the three lists.
            if ((isFurther ? part : std::uint16_t{kMainPart}) == row) chosen.set(key.tag, key.index, data);
        }
        return chosen;
    }

    /// Nothing if the blob is no item list, or the new list does not fit.
    std::optional<ItemList> reshape(tdb::Blob<kMaxBlobSize>& blob) const {
        std::optional<ItemList> items = ItemList::fromImage(blob.bytes());
        if (items) reshapeItems(*items, conversion_.siteId);
        return items && blob.assign(items->image()) ? items : std::nullopt;
    }

    template <class Row>
    bool add(Records<Row>& records, const Row& row) {
        if (records.add(row)) return true;
        // The status is taken straight after the failed add. A full or failing disk sets
        // diskFailed_, which stops the walks; another status is a fault of this record alone.
        const DbStatus status = store_.psp()->status;
        diskFailed_ |= status == kDbDiskFull || status == kDbDiskError;
        return false;
    }

    Conversion& conversion_;
    // Initialised from conversion_, so it must stay declared after it.
    OldDatabase& old_ = conversion_.old;
    Store store_;
    std::string key_;  ///< Of the workstation in hand, once it has been read.
    bool added_ = false;
    std::uint32_t workstationCount_ = 0;
    std::uint32_t changeCount_ = 0;
    bool diskFailed_ = false;  ///< That is no fault of a record, and is never passed over.
};

}  // namespace

Outcome convertInventory(Conversion& conversion) {
    const DbSession session;
    Database target;
    if (CreateInventoryTables(conversion.newPath) != 0 ||
        !target.open(session, conversion.newPath, kSharedOpenFlags, kInventoryFile))
        return Outcome::kNotCreated;
    FileLock lock(target);
    InfoRecord info;
    if (!lock || !readInfo(conversion.old, info)) return Outcome::kStopped;
    // The first count is widened to 64 bits before the addition, so two large 32-bit counts cannot
    // wrap. The total matches the steps made in copyAll() and copyChange().
    conversion.openProgress(std::int64_t{info.workstationCount} + info.changeCount);
    return outcomeOf(InventoryCopier(conversion, target).copyAll(info) && lock.release() && target.close());
}

}  // namespace tamrel::taconv
