// The fields that a workstation's items hold.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dtinv/dtinv.h"

namespace tamrel::dtinv {

/// Each is also a detail page.
enum Category {
    kAdministrative,
    kSystem,
    kCpu,
    kNetwork,
    kOperatingSystem,
    kSoftware,
    kTrackedFiles,
    kChanges
};

constexpr const char* kCategoryNames[] = {"Administrative",   "System",   "CPU",           "Network",
                                          "Operating System", "Software", "Tracked Files", "Changes"};
constexpr int kCategoryCount = std::size(kCategoryNames);

struct Value {
    std::string text;         ///< ANSI, on one line.
    std::int64_t number = 0;  ///< Of a number; the seconds of a moment.
};

struct Field {
    enum Kind { kText, kNumber, kMoment };

    Category category = kAdministrative;
    std::string name;
    Kind kind = kText;
    std::uint16_t tag = 0;
    std::function<Value(ByteView item)> read;
    std::string example;
    bool repeats = false;  ///< Each index of the tag is one more value.
    std::vector<std::string> choices = {};
    std::uint16_t platforms = kInvAllPlatforms;  ///< Those that have it.

    /// One, or with `repeats` any number; none if the item is missing.
    std::vector<Value> valuesIn(const ItemList& items) const;
    std::string textIn(const ItemList& items) const;
    std::string sortKeyIn(const ItemList& items) const;
    std::uint32_t operators() const;
    /// A field with several values meets a condition if one does, and "not equal" if all do.
    bool meets(const QUERYCOND& condition, const ItemList& items) const;
    /// The name, or the site's own for a custom field or property tag.
    std::string label() const;
    /// Whether one of the site's platforms has it.
    bool isOffered() const;
};

/// Ordered by category.
const std::vector<Field>& catalog();
const Field* findField(const FieldName& name);

std::string customFieldName(std::size_t number);
std::string propertyTagName(std::size_t number);
/// OEM text as ANSI, with blanks for its line ends and tabs.
std::string shownText(std::string_view oem);
/// Empty if there is no such day.
std::string momentText(Timestamp moment);

}  // namespace tamrel::dtinv
