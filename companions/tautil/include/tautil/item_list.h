#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "base/export.h"

namespace tamrel {

/// Blocks of bytes, each addressed by a tag and an index (the TaUtil_ItemList calls). A workstation's
/// inventory is one such list, and its image is what the database stores (docs/formats/item-list.md).
///
///     for (const auto& [key, data] : list) ...  // by tag, then by index
class TAMREL_API ItemList {
public:
    struct Key {
        std::uint16_t tag = 0;
        std::uint16_t index = 0;

        friend auto operator<=>(Key, Key) = default;
    };
    using Data = std::vector<std::uint8_t>;

    /// Nothing when the image is malformed or cut short. No bytes at all are an empty list.
    static std::optional<ItemList> fromImage(std::span<const std::uint8_t> image);
    Data image() const;

    /// Null when there is no such item. Valid until that item is set or erased.
    const Data* find(std::uint16_t tag, std::uint16_t index) const;
    Data* find(std::uint16_t tag, std::uint16_t index);

    /// Copies an item into a record of fixed size: as much as fits, then zeros. False, and all zeros, without
    /// it.
    bool get(std::uint16_t tag, std::uint16_t index, std::span<std::uint8_t> record) const;

    /// Adds an item; false, and no change, when there is one already.
    bool add(std::uint16_t tag, std::uint16_t index, std::span<const std::uint8_t> data);
    /// Adds or replaces an item.
    void set(std::uint16_t tag, std::uint16_t index, std::span<const std::uint8_t> data);
    /// Sets every item of `other` in this list.
    void merge(const ItemList& other);

    void eraseTag(std::uint16_t tag);
    void clear() { items_.clear(); }

    /// A copy of the items whose tags lie from `firstTag` to `lastTag`, both included.
    ItemList withTags(std::uint16_t firstTag, std::uint16_t lastTag) const;

    std::size_t count(std::uint16_t tag) const;
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    friend bool operator==(const ItemList&, const ItemList&) = default;

private:
    std::map<Key, Data> items_;
};

}  // namespace tamrel
