// A workstation's item list, and the three rows that it is stored in.

#include "item_parts.h"
#include "invdb/items.h"
#include "invdb/store.h"
#include "tautil/codec.h"

namespace tamrel::invdb {
namespace {

constexpr std::uint16_t kSecondPartTag = 63;
constexpr std::uint16_t kLastThirdPartTag = 199;
constexpr std::uint16_t kLastTag = 221;

template <class Row>
bool addItemsOf(const Row& row, ItemList& items) {
    std::optional<ItemList> part = unpackItems(row.blob.bytes(), row.compressionType);
    if (!part) return false;
    if (items.empty())
        items = *std::move(part);
    else
        items.merge(*part);
    return true;
}

}  // namespace

std::uint16_t partOfTag(std::uint16_t tag) {
    if (tag == WorkstationHeader::kTag || tag > kLastTag) return 0;
    if (tag == kSecondPartTag) return kSecondPart;
    return tag > kSecondPartTag && tag <= kLastThirdPartTag ? kThirdPart : kMainPart;
}

ItemList itemsOfParts(const ItemList& items, std::uint16_t parts) {
    ItemList chosen;
    for (const auto& [key, data] : items)
        if (partOfTag(key.tag) & parts) chosen.set(key.tag, key.index, data);
    return chosen;
}

std::optional<ItemList> unpackItems(ByteView blob, std::uint16_t compressionType) {
    if (compressionType == kCompressionNone) return ItemList::fromImage(blob);
    const std::optional<Bytes> image = TaUtil_CodecExpand(compressionType, blob, kMaxImageSize);
    return image ? ItemList::fromImage(*image) : std::nullopt;
}

std::optional<Bytes> packItems(const ItemList& items, std::uint16_t compressionType) {
    std::optional<Bytes> blob = items.image();
    if (blob->size() > kMaxImageSize) return std::nullopt;
    if (compressionType != kCompressionNone) blob = TaUtil_CodecCompress(compressionType, *blob);
    return blob && blob->size() <= kMaxBlobSize ? blob : std::nullopt;
}

bool Store::readParts(std::uint16_t parts, ItemList& items) {
    if (parts & kMainPart) {
        if (!addItemsOf(workstations.row, items)) return false;
        WorkstationHeader header = workstations.row;
        if (header.compressionType == kCompressionNone) header.compressionSize = workstations.row.blob.size;
        setItem(items, header);
    }
    const auto readFurther = [&](Records<PartRow>& table) {
        return table.find(workstations.row.key) ? addItemsOf(table.row, items) : table.ranOut();
    };
    return (!(parts & kSecondPart) || readFurther(secondParts)) &&
           (!(parts & kThirdPart) || readFurther(thirdParts));
}

std::optional<ItemList> Store::itemsAt(DbRecordNumber position) {
    const ReadLock lock(psp_);
    ItemList items;
    if (!lock || !workstations.readAt(position) || !readParts(kAllParts, items)) return std::nullopt;
    return items;
}

std::optional<ItemList> Store::itemsOf(std::string_view key) {
    const ReadLock lock(psp_);
    return workstations.find(key) ? itemsAt(DBRECORDGET(psp_)) : std::nullopt;
}

bool Store::saveItems(const ItemList& items) {
    const std::string key = keyOf(items);
    FileLock lock(psp_);
    if (!lock || key.empty()) return false;

    // All rows are made ready before any is written, so that a list that is too large changes nothing.
    std::vector<std::pair<Records<PartRow>*, DbRecordNumber>> furtherRows;
    std::uint16_t partsInMainRow = kMainPart;
    for (const auto& [part, table] : {std::pair{kSecondPart, &secondParts}, {kThirdPart, &thirdParts}}) {
        const ItemList own = itemsOfParts(items, part);
        if (own.empty()) continue;
        if (table->find(key)) {
            if (!packInto(table->row, own)) return false;
            furtherRows.emplace_back(table, DBRECORDGET(psp_));
        } else {
            if (!table->ranOut()) return false;
            partsInMainRow |= part;
        }
    }
    if (!workstations.find(key) || !packInto(workstations.row, itemsOfParts(items, partsInMainRow)) ||
        !workstations.update())
        return false;
    for (const auto& [table, position] : furtherRows) {
        DBRECORDSET(psp_, position);
        if (!table->update()) return false;
    }
    return lock.release();
}

}  // namespace tamrel::invdb
