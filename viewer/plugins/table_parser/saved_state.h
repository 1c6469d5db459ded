#pragma once

// How a user left a table, kept by the configuration manager. See docs/formats/viewer-settings.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewer/table_records.h"

namespace tamrel::table_parser {

struct SavedState {
    CellAddress topLeft;
    std::uint32_t sort = kSortNoColumn;
    std::uint32_t orderIndex = 0;
    std::uint32_t viewFlags = 0;
    std::vector<int> widths;

    /// Takes over the widths, and the view's options if the user chose them.
    void applyAppearance(SSTABLE& table) const;
};

/// The place of the current user's state for one table. Outside a site there is none, and nothing is kept.
class StateStore {
public:
    StateStore() = default;
    StateStore(std::string_view database, std::string_view table);

    /// Nothing unless the state has the table's number of columns. Its cell and sort column exist.
    std::optional<SavedState> load(const SSTABLE& table) const;
    /// Does nothing for a table that was never painted.
    void save(const SSTABLE& table) const;

private:
    std::string key_;
};

}  // namespace tamrel::table_parser
