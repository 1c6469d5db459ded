#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "base/file.h"
#include "base/status.h"

namespace tamrel {

/// A settings file of [sections] and key=value lines. Names ignore case, and the first of two equal ones
/// holds. Order, comments and lines that mean nothing are kept as they are.
class TAMREL_API IniFile {
public:
    struct Entry {
        std::string key;
        std::string value;
    };

    /// kInvalidData, naming the line, for a NUL byte or a section name that is not closed.
    static Result<IniFile> parse(std::string_view text);
    /// A missing file is an empty one.
    static Result<IniFile> load(std::string_view path);
    /// Loads, changes and saves, so that changes made by several processes at once are all kept. The change
    /// may be run again, on the file as it has become, if another updater got in first. Updaters take turns
    /// in the order in which they come; kSharingViolation only when one of them has kept its turn for as
    /// long as a user would wait.
    static Status update(std::string_view path, const std::function<Status(IniFile&)>& change);
    /// Within a change given to update(): the file is deleted instead of saved, in the same turn.
    void discard() { isDiscarded_ = true; }

    /// Lines end as those of the parsed text did; in a new file with CR LF.
    std::string text() const;
    Status save(std::string_view path) const;

    /// Without the blanks, and one pair of double quotes, around it.
    std::optional<std::string> find(std::string_view section, std::string_view key) const;
    std::string get(std::string_view section, std::string_view key, std::string_view fallback = "") const;
    /// The number that the value starts with; the fallback if the key is missing or its value is empty.
    std::int32_t getInt(std::string_view section, std::string_view key, std::int32_t fallback = 0) const;

    bool hasSection(std::string_view section) const;
    std::vector<std::string> sections() const;
    std::vector<Entry> entries(std::string_view section) const;

    /// kInvalidArgument for a name or value that would not read back, such as one with a line end.
    Status set(std::string_view section, std::string_view key, std::string_view value);
    void remove(std::string_view section, std::string_view key);

private:
    struct Line {
        std::string text;
        std::optional<Entry> entry;
    };
    struct Section {
        std::string name;
        std::vector<Line> lines;  ///< The heading first.
    };

    static Status updateHeld(std::string_view path, File& old, const std::function<Status(IniFile&)>& change);

    const Section* findSection(std::string_view name) const;
    Section& findOrAddSection(std::string_view name);

    std::vector<Line> preamble_;
    std::vector<Section> sections_;
    std::string lineEnd_ = "\r\n";
    bool isDiscarded_ = false;
};

/// One setting. A file that cannot be read gives the fallback, and a note on standard error.
TAMREL_API std::string readSetting(std::string_view path, std::string_view section, std::string_view key,
                                   std::string_view fallback = "");
TAMREL_API std::int32_t readIntSetting(std::string_view path, std::string_view section, std::string_view key,
                                       std::int32_t fallback = 0);
TAMREL_API Status writeSetting(std::string_view path, std::string_view section, std::string_view key,
                               std::string_view value);

}  // namespace tamrel
