#include "section.h"

#include <algorithm>

#include "base/drives.h"
#include "base/format.h"
#include "base/path.h"
#include "base/text.h"

namespace tamrel::job {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

Status faultAt(int line, std::string_view why) {
    return {Error::kInvalidData, formatText("line %d: %s", line, why)};
}

std::string unquoted(std::string_view value) {
    const bool isQuoted = value.size() >= 2 && value.front() == '"' && value.find('"', 1) == value.size() - 1;
    return std::string(isQuoted ? value.substr(1, value.size() - 2) : value);
}

/// A character that had to be replaced would change which file a path names.
bool survivesStoring(std::string_view utf8) {
    return utf8.find('\0') == utf8.npos && ansiToUtf8(oemToAnsi(ansiToOem(utf8ToAnsi(utf8)))) == utf8;
}

/// The last name stays as it is, since it may hold wildcards.
Result<std::string> dosFormOf(std::string_view hostPath) {
    const std::size_t name = hostPath.rfind('/') + 1;
    TAMREL_ASSIGN(const std::string directory, pathFromArgument(ansiToUtf8(hostPath.substr(0, name))));
    return joinPath(directory, hostPath.substr(name));
}

}  // namespace

std::vector<std::string> itemsOf(std::string_view value) {
    std::vector<std::string> items;
    for (const std::string& item : split(value, ','))
        if (!trim(item).empty()) items.emplace_back(trim(item));
    return items;
}

Result<std::vector<Section>> Section::parse(std::string_view text) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    std::vector<Section> sections;
    int number = 0;
    for (const std::string& written : split(text, '\n')) {
        ++number;
        if (trim(written).empty() || trim(written).starts_with(';')) continue;
        if (!survivesStoring(trim(written)))
            return faultAt(number, "It has a character that a job cannot hold");
        const std::string line = utf8ToAnsi(trim(written));
        const std::string_view view = line;
        const std::size_t equals = line.find('=');
        if (line.starts_with('[') && line.ends_with(']'))
            sections.push_back({trim(view.substr(1, line.size() - 2)), number});
        else if (equals == line.npos)
            return faultAt(number, "Expected [Section] or Key=Value");
        else if (sections.empty())
            return faultAt(number, "A description begins with [Job] or [Package]");
        else
            sections.back().entries_.push_back(
                {std::string(trim(view.substr(0, equals))), unquoted(trim(view.substr(equals + 1))), number});
    }
    return sections;
}

std::vector<const Section::Entry*> Section::findAll(std::string_view key) {
    if (std::ranges::count(knownKeys_, key) == 0) knownKeys_.emplace_back(key);
    std::vector<const Entry*> found;
    for (Entry& entry : entries_) {
        if (!equalIgnoringCase(entry.key, key)) continue;
        entry.taken = true;
        found.push_back(&entry);
    }
    return found;
}

const Section::Entry* Section::find(std::string_view key) {
    const std::vector<const Entry*> found = findAll(key);
    if (found.size() > 1) fail(*found[1], "is given twice");
    return found.empty() ? nullptr : found.front();
}

const Section::Entry* Section::require(std::string_view key) {
    const Entry* const entry = find(key);
    if (!entry) fail(formatText("needs %s=", key));
    if (entry && entry->value.empty()) fail(*entry, "is empty");
    return entry;
}

void Section::store(const Entry& entry, std::string_view text, std::span<char> field) {
    if (!tamrel::storeText(field, text))
        fail(entry, formatText("is longer than %u characters", field.size() - 1));
}

void Section::storeText(const Entry* entry, std::span<char> field) {
    if (entry) store(*entry, entry->value, field);
}

void Section::storePath(const Entry* entry, std::span<char> field) {
    if (!entry) return;
    const Result<std::string> path = entry->value.starts_with('/') ? dosFormOf(entry->value) : entry->value;
    if (!path) return fail(*entry, "cannot be reached: " + path.status().message());
    if (!isFullPath(*path) && !path->starts_with('%') && !path->starts_with("\\\\*\\"))
        return fail(*entry, "must be a full path, such as C:\\APP or \\\\SERVER\\SHARE\\APP");
    store(*entry, *path, field);
}

std::optional<std::uint32_t> Section::number(const Entry* entry, std::uint32_t greatest) {
    if (!entry) return std::nullopt;
    const std::optional<std::int64_t> value = parseInteger(entry->value);
    if (value && *value >= 0 && *value <= greatest) return static_cast<std::uint32_t>(*value);
    fail(*entry, formatText("must be a number from 0 to %u", greatest));
    return std::nullopt;
}

std::optional<std::size_t> Section::choice(const Entry* entry, std::span<const std::string_view> names) {
    if (!entry) return std::nullopt;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (equalIgnoringCase(names[i], entry->value)) return i;
    const std::vector<std::string> known(names.begin(), names.end());
    fail(*entry, formatText("cannot be \"%s\"; choose from %s", entry->value, join(known, ", ")));
    return std::nullopt;
}

std::uint32_t Section::flags(const Entry* entry, const std::vector<NamedFlag>& known) {
    if (!entry) return 0;
    std::vector<std::string_view> names;
    for (const NamedFlag& flag : known) names.push_back(flag.name);
    std::uint32_t bits = 0;
    for (const std::string& item : itemsOf(entry->value)) {
        const Entry single{entry->key, item, entry->line};
        if (const std::optional<std::size_t> place = choice(&single, names)) bits |= known[*place].bits;
    }
    return bits;
}

void Section::fail(const Entry& entry, std::string_view why) {
    if (fault_.ok()) fault_ = faultAt(entry.line, formatText("%s %s", entry.key, why));
}

void Section::fail(std::string_view why) {
    if (fault_.ok()) fault_ = faultAt(line_, formatText("[%s] %s", name_, why));
}

Status Section::finish() {
    // A misspelt key comes first, as it is the likely cause of a missing one.
    const auto unknown = std::ranges::find(entries_, false, &Entry::taken);
    if (unknown == entries_.end() || knownKeys_.empty()) return fault_;
    return faultAt(unknown->line,
                   formatText("[%s] has no key %s; it has %s", name_, unknown->key, join(knownKeys_, ", ")));
}

}  // namespace tamrel::job
