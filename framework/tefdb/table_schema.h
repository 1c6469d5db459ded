#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "system_table.h"
#include "tefdb/types.h"
#include "text_list.h"

namespace tamrel::tefdb {

/// What a file stores about one table.
struct TableSchema {
    TableName id;
    std::string label;
    std::string callbackModule;
    std::string formatFunction;
    std::string queryFunction;
    std::vector<SCHMFLDINFO> fields;  ///< Without pointers.
    std::uint32_t descriptorSize = SCHMFLDINFO::kSize;
    TextList internalNames;
    TextList externalNames;
    TextList valueListNames;
    TextList samples;
    std::uint32_t linkField = 0;
    std::int32_t stampField = -1;
    std::uint32_t group = 0;
    std::uint32_t userDataLength = 0;  ///< Of each field.
    Bytes userData;

    /// Checks and copies a caller's definition, all but its indexes.
    static TdbStatus fromEntry(const SCHMTABLEENTRY& entry, TableSchema& schema);
    static TdbStatus load(SystemTable& items, const TableName& id, TableSchema& schema);
    TdbStatus store(SystemTable& items) const;

    /// The first half of its items' keys.
    std::string key() const { return std::to_string(id.number); }
    std::size_t hiddenFieldCount() const;
    /// The sum of the fields' sizes.
    std::size_t recordLength() const;
};

}  // namespace tamrel::tefdb
