#pragma once

#include "invdb/store.h"

namespace tamrel::invdb {

/// The items that belong in those rows.
ItemList itemsOfParts(const ItemList& items, std::uint16_t parts);

/// Stores a list in a row, compressed as the row says. False if it does not fit.
template <class Row>
[[nodiscard]] bool packInto(Row& row, const ItemList& items) {
    const std::optional<Bytes> blob = packItems(items, row.compressionType);
    if (!blob || !row.blob.assign(*blob)) return false;
    if (row.compressionType != 0) row.compressionSize = static_cast<std::uint32_t>(items.image().size());
    return true;
}

}  // namespace tamrel::invdb
