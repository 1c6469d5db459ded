// From a table's declaration to the descriptors that the rest of the layer works with.
#pragma once

#include <span>
#include <vector>

#include "tefdb/definition.h"
#include "tefdb/key.h"
#include "text_list.h"

namespace tamrel::tefdb {

std::vector<SCHMIDX> describeIndexes(std::span<const tdb::Index> indexes);

/// The descriptors of a row's fields, pointing into it.
std::vector<SCHMFLDINFO> describeFields(const tdb::TableLayout& layout, void* row);
/// Tells the descriptors how long the row's values are. False if a Blob's size exceeds its capacity.
bool takeLengthsFromRow(const tdb::TableLayout& layout, const void* row, std::span<SCHMFLDINFO> fields);
/// Tells the row's Blobs how much has been read.
void giveLengthsToRow(const tdb::TableLayout& layout, void* row, std::span<const SCHMFLDINFO> fields);

/// A key's bytes, with enough zeros behind them that the engine finds a number of any width there.
std::string paddedKey(const tdb::Key& key);
std::uint16_t keyLength(const tdb::Key& key);

/// A declaration in the form that SCHMADDTABLEENTRY takes.
class DeclaredEntry {
public:
    explicit DeclaredEntry(const tdb::TableLayout& layout);
    DeclaredEntry(const DeclaredEntry&) = delete;
    DeclaredEntry& operator=(const DeclaredEntry&) = delete;

    const SCHMTABLEENTRY* get() const { return &entry_; }

private:
    std::vector<SCHMFLDINFO> fields_;
    std::vector<SCHMIDX> indexes_;
    TextList names_, labels_, valueLists_, samples_;
    SCHMTABLEENTRY entry_;
};

}  // namespace tamrel::tefdb
