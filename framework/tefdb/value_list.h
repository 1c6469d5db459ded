#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "system_table.h"
#include "text_list.h"

namespace tamrel::tefdb {

/// A value list as the file stores it: the filter operators that it allows, and its named values.
struct StoredValueList {
    std::uint32_t operators = 0;
    std::vector<std::uint32_t> values;
    TextList texts;

    static TdbStatus load(SystemTable& items, std::string_view name, StoredValueList& list);
    TdbStatus store(SystemTable& items, std::string_view name) const;

    std::optional<std::string_view> textFor(std::uint32_t value) const;
    /// Ignores case.
    std::optional<std::uint32_t> valueFor(std::string_view text) const;
};

}  // namespace tamrel::tefdb
