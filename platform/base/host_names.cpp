#include "host_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>
#include <unordered_map>

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/text.h"
#include "host.h"
#include "utf8.h"

namespace tamrel::base {
namespace {

constexpr char kEscape = '\x7F';

bool needsEscape(unsigned char byte) {
    return byte < ' ' || byte == kEscape || byte == '\\' || byte == '*' || byte == '?' || byte == ':' ||
           byte == '"' || byte == '<' || byte == '>' || byte == '|';
}

/// Nearly every name is the same for DOS and for the host.
bool isPlain(std::string_view name) {
    return std::ranges::none_of(name, [](unsigned char byte) { return byte >= 0x80 || needsEscape(byte); });
}

/// What a directory looked like when it was listed. Any change to its entries changes this, except that
/// the host's file times move in steps: see DirectoryIndex::isCurrent.
struct DirectoryStamp {
    FileId id;
    std::int64_t changedNanoseconds = 0;
    std::int64_t size = 0;

    bool operator==(const DirectoryStamp&) const = default;
};

std::int64_t nanosecondsOf(const timespec& time) {
    return time.tv_sec * 1'000'000'000 + time.tv_nsec;
}

std::optional<DirectoryStamp> stampOf(const HostPath& directory) {
    struct stat status;
    if (stat(directory.c_str(), &status) != 0) return std::nullopt;
    return DirectoryStamp{idOf(status), nanosecondsOf(status.st_ctim), status.st_size};
}

/// The time that the host would give to a change made now.
std::int64_t fileTimeNow() {
    timespec now;
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return nanosecondsOf(now);
}

std::string lastNameOf(const HostPath& path) {
    return path.native.substr(path.native.rfind('/') + 1);
}

std::string foldedName(std::string_view hostName) {
    return toLower(toDosName(hostName));
}

/// A directory's names by their lower-case forms.
class DirectoryIndex {
public:
    /// A change by somebody else in the same step of the file clock as the last one seen may leave the
    /// stamp as it was. So an index made during that step serves only until the step ends; and for a small
    /// directory, which is cheap to list, not at all. While listings are kept, the stamp alone decides.
    bool isCurrent(const DirectoryStamp& stamp, bool isKept) const {
        constexpr std::size_t kSmallDirectory = 16;
        if (stamp != stamp_) return false;
        if (isKept) return true;
        const bool isSettled = checkedAt_ > stamp_.changedNanoseconds;
        return isSettled || (names_.size() > kSmallDirectory && fileTimeNow() == checkedAt_);
    }

    void rebuild(const HostPath& directory, const DirectoryStamp& stamp) {
        stamp_ = stamp;
        checkedAt_ = fileTimeNow();
        names_.clear();
        for (const std::string& name : listHostDirectory(directory).valueOr({})) add(name);
    }

    void update(const std::string& removed, const std::string& added, const DirectoryStamp& stamp) {
        stamp_ = stamp;
        checkedAt_ = std::min(checkedAt_, stamp.changedNanoseconds);
        remove(removed);
        remove(added);
        if (!added.empty()) add(added);
    }

    /// Of several spellings, always the same one.
    std::optional<std::string> find(std::string_view hostName) const {
        const auto [first, last] = names_.equal_range(foldedName(hostName));
        if (first == last) return std::nullopt;
        return std::min_element(first, last)->second;
    }

private:
    void add(const std::string& name) { names_.emplace(foldedName(name), name); }
    void remove(const std::string& name) {
        const auto [first, last] = names_.equal_range(foldedName(name));
        const auto found = std::find_if(first, last, [&](const auto& entry) { return entry.second == name; });
        if (found != last) names_.erase(found);
    }

public:
    const DirectoryStamp& stamp() const { return stamp_; }
    /// The time of keeping listings in which the index was last found current, or 0.
    std::uint64_t keptIn = 0;

private:
    DirectoryStamp stamp_;
    std::int64_t checkedAt_ = 0;
    std::unordered_multimap<std::string, std::string> names_;
};

struct Indexes {
    static constexpr std::size_t kMostDirectories = 256;

    std::mutex mutex;
    std::map<std::string, DirectoryIndex> byDirectory;
    int keepers = 0;            ///< Of ListingsKept.
    std::uint64_t keeping = 0;  ///< Counts the times that listings have begun to be kept.
    /// A path as spelled, the directory that it was found to be, and the time of keeping listings.
    std::map<std::string, std::pair<std::string, std::uint64_t>> spellings;

    /// A change of the name in the directory may make each spelling that passes through it wrong.
    void forgetSpellingsThrough(const HostPath& directory, const std::string& name) {
        const std::string folded = foldedName(name);
        std::erase_if(spellings, [&](const auto& entry) {
            return passesThrough(entry.first, directory, folded) ||
                   passesThrough(entry.second.first, directory, folded);
        });
    }

    static bool passesThrough(const std::string& path, const HostPath& directory, const std::string& folded) {
        const std::string& prefix = directory.native;
        if (path.size() <= prefix.size() + 1 || !path.starts_with(prefix) || path[prefix.size()] != '/')
            return false;
        const std::size_t start = prefix.size() + 1;
        const std::size_t end = std::min(path.find('/', start), path.size());
        return foldedName(std::string_view(path).substr(start, end - start)) == folded;
    }

    /// While listings are kept, an index that has been found current once is taken to stay so, with the
    /// changes that this process tells of. Its stamp is then left as it was, so that afterwards the first
    /// look lists the directory again.
    bool trusts(const DirectoryIndex& index) const { return keepers > 0 && index.keptIn == keeping; }
    void check(DirectoryIndex& index) const {
        if (keepers > 0) index.keptIn = keeping;
    }
};

/// Never destroyed, because the destructors of other libraries' statics still look up files.
Indexes& indexes() {
    static Indexes* const instance = new Indexes;
    return *instance;
}

}  // namespace

std::string toDosName(std::string_view hostName) {
    if (isPlain(hostName)) return std::string(hostName);
    std::string name;
    while (!hostName.empty()) {
        const Utf8Character next = decodeUtf8(hostName);
        if (const std::optional<char> ansi = unicodeToAnsi(next.value); ansi && !needsEscape(*ansi)) {
            name += *ansi;
        } else {
            for (const unsigned char byte : hostName.substr(0, next.length))
                name += formatText("%c%02X", kEscape, byte);
        }
        hostName.remove_prefix(next.length);
    }
    return name;
}

std::optional<std::string> toHostName(std::string_view dosName) {
    if (!isValidFileName(dosName)) return std::nullopt;
    if (isPlain(dosName)) return std::string(dosName);
    std::string name;
    for (std::size_t at = 0; at < dosName.size(); ++at) {
        if (dosName[at] != kEscape) {
            appendUtf8(name, ansiToUnicode(dosName[at]));
            continue;
        }
        // Only what toDosName escapes is let through, so an escape cannot spell a slash or a point.
        const std::int64_t byte = parseInteger(dosName.substr(at + 1, 2), 16).value_or(0);
        if (byte <= 0 || (byte < 0x80 && !needsEscape(byte))) return std::nullopt;
        name += static_cast<char>(byte);
        at += 2;
    }
    return name;
}

std::optional<std::string> findSpelling(const HostPath& directory, std::string_view hostName) {
    Indexes& all = indexes();
    {
        const std::lock_guard lock(all.mutex);
        const auto found = all.byDirectory.find(directory.native);
        if (found != all.byDirectory.end() && all.trusts(found->second))
            return found->second.find(hostName).value_or(std::string(hostName));
    }
    const std::optional<DirectoryStamp> stamp = stampOf(directory);
    if (!stamp) return std::nullopt;
    const std::lock_guard lock(all.mutex);
    if (all.byDirectory.size() > Indexes::kMostDirectories) all.byDirectory.clear();
    DirectoryIndex& index = all.byDirectory[directory.native];
    if (!index.isCurrent(*stamp, all.keepers > 0)) index.rebuild(directory, *stamp);
    all.check(index);
    return index.find(hostName).value_or(std::string(hostName));
}

std::optional<HostPath> knownSpelling(const HostPath& spelled) {
    Indexes& all = indexes();
    const std::lock_guard lock(all.mutex);
    if (all.keepers == 0) return std::nullopt;
    const auto found = all.spellings.find(spelled.native);
    if (found == all.spellings.end() || found->second.second != all.keeping) return std::nullopt;
    return HostPath{found->second.first};
}

void rememberSpelling(const HostPath& spelled, const HostPath& found) {
    Indexes& all = indexes();
    const std::lock_guard lock(all.mutex);
    if (all.keepers == 0) return;
    if (all.spellings.size() > Indexes::kMostDirectories) all.spellings.clear();
    all.spellings[spelled.native] = {found.native, all.keeping};
}

DirectoryChange::DirectoryChange(const HostPath& path) : directory_(parentOf(path)), name_(lastNameOf(path)) {
    Indexes& all = indexes();
    const std::lock_guard lock(all.mutex);
    const auto found = all.byDirectory.find(directory_.native);
    if (found == all.byDirectory.end()) return;
    indexWasTrusted_ = all.trusts(found->second);
    indexWasCurrent_ =
        indexWasTrusted_ ||
        found->second.isCurrent(stampOf(directory_).value_or(DirectoryStamp{}), all.keepers > 0);
}

void DirectoryChange::renamedTo(const HostPath& path) const {
    record(name_, lastNameOf(path));
}

void DirectoryChange::record(const std::string& removed, const std::string& added) const {
    Indexes& all = indexes();
    const std::lock_guard lock(all.mutex);
    if (!all.spellings.empty()) {
        if (!removed.empty()) all.forgetSpellingsThrough(directory_, removed);
        if (!added.empty()) all.forgetSpellingsThrough(directory_, added);
    }
    const auto found = all.byDirectory.find(directory_.native);
    if (found == all.byDirectory.end()) return;
    if (indexWasTrusted_ && all.trusts(found->second))
        found->second.update(removed, added, found->second.stamp());
    else if (const std::optional<DirectoryStamp> stamp =
                 indexWasCurrent_ ? stampOf(directory_) : std::nullopt)
        found->second.update(removed, added, *stamp);
    else
        all.byDirectory.erase(found);
}

}  // namespace tamrel::base

namespace tamrel {

ListingsKept::ListingsKept() {
    base::Indexes& all = base::indexes();
    const std::lock_guard lock(all.mutex);
    if (all.keepers++ == 0) ++all.keeping;
}

ListingsKept::~ListingsKept() {
    base::Indexes& all = base::indexes();
    const std::lock_guard lock(all.mutex);
    --all.keepers;
}

}  // namespace tamrel
