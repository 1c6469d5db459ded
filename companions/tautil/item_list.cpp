#include "tautil/item_list.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "base/bytes.h"

namespace tamrel {
namespace {

constexpr std::uint16_t kSignature = 0x4C49;  // "IL"
constexpr std::uint16_t kLastIndex = UINT16_MAX;

}  // namespace

std::optional<ItemList> ItemList::fromImage(std::span<const std::uint8_t> image) {
    ItemList list;
    if (image.empty()) return list;
    ByteReader reader(image);
    if (reader.u16() != kSignature) return std::nullopt;
    for (std::uint32_t count = reader.u32(); count > 0; --count) {
        const Key key{reader.u16(), reader.u16()};
        const ByteView data = reader.bytes(reader.u32());
        if (!reader.ok() || !list.add(key.tag, key.index, data)) return std::nullopt;
    }
    if (!reader.ok() || !reader.atEnd()) return std::nullopt;
    return list;
}

ItemList::Data ItemList::image() const {
    ByteWriter writer;
    writer.u16(kSignature).u32(static_cast<std::uint32_t>(size()));
    for (const auto& [key, data] : items_)
        writer.u16(key.tag).u16(key.index).u32(static_cast<std::uint32_t>(data.size())).bytes(data);
    return writer.take();
}

const ItemList::Data* ItemList::find(std::uint16_t tag, std::uint16_t index) const {
    const auto found = items_.find({tag, index});
    return found != items_.end() ? &found->second : nullptr;
}

ItemList::Data* ItemList::find(std::uint16_t tag, std::uint16_t index) {
    return const_cast<Data*>(std::as_const(*this).find(tag, index));
}

bool ItemList::get(std::uint16_t tag, std::uint16_t index, std::span<std::uint8_t> record) const {
    std::ranges::fill(record, 0);
    const Data* data = find(tag, index);
    if (data != nullptr) std::copy_n(data->begin(), std::min(data->size(), record.size()), record.begin());
    return data != nullptr;
}

bool ItemList::add(std::uint16_t tag, std::uint16_t index, std::span<const std::uint8_t> data) {
    return items_.try_emplace({tag, index}, data.begin(), data.end()).second;
}

void ItemList::set(std::uint16_t tag, std::uint16_t index, std::span<const std::uint8_t> data) {
    items_.insert_or_assign({tag, index}, toBytes(data));
}

void ItemList::merge(const ItemList& other) {
    for (const auto& [key, data] : other) set(key.tag, key.index, data);
}

void ItemList::eraseTag(std::uint16_t tag) {
    items_.erase(items_.lower_bound({tag, 0}), items_.upper_bound({tag, kLastIndex}));
}

ItemList ItemList::withTags(std::uint16_t firstTag, std::uint16_t lastTag) const {
    ItemList part;
    if (firstTag <= lastTag)
        part.items_.insert(items_.lower_bound({firstTag, 0}), items_.upper_bound({lastTag, kLastIndex}));
    return part;
}

std::size_t ItemList::count(std::uint16_t tag) const {
    return std::distance(items_.lower_bound({tag, 0}), items_.upper_bound({tag, kLastIndex}));
}

}  // namespace tamrel
