#include "files/drafts.h"

#include <algorithm>

#include "base/format.h"
#include "base/path.h"
#include "base/process.h"
#include "base/site.h"
#include "base/text.h"

namespace tamrel::distkit {
namespace {

constexpr std::string_view kListPattern = "DRFT????.LST";
constexpr std::uint32_t kNamesPerList = 0x1000;  // three hex digits
constexpr std::uint32_t kNamesPerLine = 128;     // a batch's worth
constexpr int kAttempts = 16;

std::string listPath(std::uint32_t tag) {
    return joinPath(Workstation::windowsDirectory(), formatText("DRFT%04X.LST", tag));
}

std::string draftName(std::uint32_t tag, std::uint32_t number) {
    return formatText("~%04X%03X.TMP", tag, number);
}

/// The number of a draft of the list's, or none for any other name.
std::optional<std::uint32_t> numberOf(std::string_view name, std::uint32_t tag) {
    const std::string prefix = formatText("~%04X", tag);
    if (name.size() != 12 || !startsWithIgnoringCase(name, prefix) ||
        !equalIgnoringCase(name.substr(8), ".TMP"))
        return std::nullopt;
    const std::string_view digits = name.substr(5, 3);
    if (digits.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos) return std::nullopt;
    return static_cast<std::uint32_t>(*parseInteger(digits, 16));
}

struct Line {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string directory;
};

struct Taken {
    std::uint32_t number = 0;
    std::string directory;
};

std::optional<Taken> parseTaken(std::string_view text) {
    const std::size_t end = text.find(' ');
    if (!text.starts_with('-') || end == text.npos || end + 1 >= text.size()) return std::nullopt;
    const std::optional<std::int64_t> number = parseInteger(text.substr(1, end - 1), 16);
    if (!number || *number < 0 || *number >= kNamesPerList) return std::nullopt;
    return Taken{static_cast<std::uint32_t>(*number), std::string(text.substr(end + 1))};
}

std::optional<Line> parseLine(std::string_view text) {
    const std::size_t firstEnd = text.find(' ');
    const std::size_t lastEnd = firstEnd == text.npos ? text.npos : text.find(' ', firstEnd + 1);
    if (lastEnd == text.npos || lastEnd + 1 >= text.size()) return std::nullopt;
    const std::optional<std::int64_t> first = parseInteger(text.substr(0, firstEnd), 16);
    const std::optional<std::int64_t> last =
        parseInteger(text.substr(firstEnd + 1, lastEnd - firstEnd - 1), 16);
    if (!first || !last || *first < 0 || *last < *first || *last >= kNamesPerList) return std::nullopt;
    return Line{static_cast<std::uint32_t>(*first), static_cast<std::uint32_t>(*last),
                std::string(text.substr(lastEnd + 1))};
}

/// Whether every draft that the line names is gone. A directory that is gone holds none.
bool removeListed(const Line& line, std::uint32_t tag, const std::vector<Taken>& taken) {
    const Result<std::vector<FileInfo>> entries = listDirectory(line.directory, "~*.TMP");
    if (!entries) return entries.error() == Error::kPathNotFound || entries.error() == Error::kFileNotFound;
    bool removed = true;
    for (const FileInfo& entry : *entries) {
        const std::optional<std::uint32_t> number = numberOf(entry.name, tag);
        if (!number || *number < line.first || *number > line.last || !entry.isRegular || entry.isLink)
            continue;
        const auto isTaken = [&](const Taken& other) {
            return other.number == *number && other.directory == line.directory;
        };
        if (std::any_of(taken.begin(), taken.end(), isTaken)) continue;
        removed &= deleteFile(joinPath(line.directory, entry.name), ReadOnlyFile::kAllow).ok();
    }
    return removed;
}

/// Whether the list, read whole, has nothing left to remove.
bool removeDraftsOf(const File& list, std::uint32_t tag) {
    const Result<std::uint64_t> size = list.size();
    if (!size) return false;
    std::string text(*size, '\0');
    if (!list.readExactlyAt(0, {reinterpret_cast<std::uint8_t*>(text.data()), text.size()}).ok())
        return false;
    // A line that a death cut short names no draft yet: its draft would have been made after it.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != text.npos; start = end + 2)
        lines.push_back(std::string_view(text).substr(start, end - start));
    std::vector<Taken> taken;
    for (std::string_view line : lines)
        if (std::optional<Taken> name = parseTaken(line)) taken.push_back(*std::move(name));
    bool removed = true;
    for (std::string_view text : lines)
        if (const std::optional<Line> line = parseLine(text)) removed &= removeListed(*line, tag, taken);
    return removed;
}

thread_local DraftNames* innermost = nullptr;

}  // namespace

DraftNames::DraftNames()
    : outer_(std::exchange(innermost, this)),
      naming_(
          [this](std::string_view directory, std::string_view taken) { return nameFor(directory, taken); }) {}

DraftNames* DraftNames::current() {
    return innermost;
}

DraftNames::~DraftNames() {
    innermost = outer_;
    for (List& list : lists_) {
        const std::string path = list.file.path();
        list.file.close();
        deleteFile(path).ignore();
    }
}

std::optional<std::string> DraftNames::nameFor(std::string_view directory, std::string_view taken) {
    if (unlisted_) return std::nullopt;
    // The name that proved taken is of this list's last line: its number is the one handed out last.
    const bool isListed = !taken.empty() && !lists_.empty() && next_ > 0 &&
                          equalIgnoringCase(taken, draftName(lists_.back().tag, next_ - 1));
    if (isListed &&
        !lists_.back().file.write(asBytes(formatText("-%03X %s\r\n", next_ - 1, directory_))).ok()) {
        unlisted_ = true;
        return std::nullopt;
    }
    if (!reserve(directory)) return std::nullopt;
    return draftName(lists_.back().tag, next_++);
}

std::vector<File*> DraftNames::lists() {
    std::vector<File*> files;
    for (List& list : lists_) files.push_back(&list.file);
    return files;
}

bool DraftNames::reserve(std::string_view directory) {
    if (!lists_.empty() && next_ < end_ && directory == directory_) return true;
    if (lists_.empty() || next_ + kNamesPerLine > kNamesPerList) {
        if (!startList()) return false;
    }
    const std::uint32_t last = next_ + kNamesPerLine - 1;
    if (!lists_.back().file.write(asBytes(formatText("%03X %03X %s\r\n", next_, last, directory))).ok()) {
        unlisted_ = true;
        return false;
    }
    directory_ = directory;
    end_ = last + 1;
    return true;
}

bool DraftNames::startList() {
    const OpenMode mode{Access::kReadWrite, Deny::kAll, Creation::kCreateNew};
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        const auto tag = static_cast<std::uint32_t>(randomNumber() & 0xFFFF);
        Result<File> file = File::open(listPath(tag), mode);
        if (file.error() == Error::kPathNotFound && createDirectories(Workstation::windowsDirectory()).ok())
            file = File::open(listPath(tag), mode);
        if (file) {
            lists_.push_back({*std::move(file), tag});
            next_ = end_ = 0;
            return true;
        }
        if (file.error() != Error::kAlreadyExists) break;
    }
    unlisted_ = true;
    return false;
}

void DraftNames::removeLeftovers() {
    const std::string windows = Workstation::windowsDirectory();
    const Result<std::vector<FileInfo>> lists = listDirectory(windows, kListPattern);
    if (!lists) return;
    for (const FileInfo& entry : *lists) {
        const std::optional<std::int64_t> tag = parseInteger(entry.name.substr(4, 4), 16);
        if (!tag || !entry.isRegular) continue;
        const std::string path = joinPath(windows, entry.name);
        // A run that lives holds its list.
        Result<File> list = File::open(path, {Access::kReadWrite, Deny::kAll, Creation::kOpenExisting});
        if (!list || !removeDraftsOf(*list, static_cast<std::uint32_t>(*tag))) continue;
        list->close();
        deleteFile(path).ignore();
    }
}

}  // namespace tamrel::distkit
