#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tamrel {

struct StringEntry {
    std::uint16_t id;
    std::string_view text;
};

/// A module's numbered texts (ANSI). Only texts whose numbers are visible outside need one: error codes
/// that carry a string id, or answers to the console. Other texts are plain named constants.
///
///     constexpr StringEntry kEntries[] = {{kCannotOpen, "Unable to open the file %0."}};
///     constexpr StringTable kStrings{kEntries};
class StringTable {
public:
    constexpr StringTable() = default;
    constexpr explicit StringTable(std::span<const StringEntry> entries) : entries_(entries) {}

    /// Empty for an unknown id.
    constexpr std::string_view operator[](std::uint16_t id) const {
        for (const StringEntry& entry : entries_)
            if (entry.id == id) return entry.text;
        return "";
    }

private:
    std::span<const StringEntry> entries_;
};

}  // namespace tamrel
