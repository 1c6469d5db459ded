#pragma once

#include <string_view>

#include "tautil/item_list.h"

namespace tamrel::taconv {

/// Gives the items that have grown since release 1.50 their current layouts. What a short item lacks is zero.
void reshapeItems(ItemList& items, std::string_view siteId);

}  // namespace tamrel::taconv
