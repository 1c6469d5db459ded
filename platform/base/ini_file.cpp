#include "base/ini_file.h"

#include <algorithm>

#include "base/clock.h"
#include "base/file.h"
#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/text.h"
#include "renaming.h"
#include "turns.h"

namespace tamrel {
namespace {

constexpr char kDosEndOfFile = '\x1A';
constexpr std::int64_t kUpdateWaitMilliseconds = 10'000;
constexpr std::string_view kTokenExtension = "$IN";
constexpr std::string_view kQueueExtension = "$IQ";

bool isQuoted(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"';
}

std::optional<IniFile::Entry> parseEntry(std::string_view line) {
    const std::size_t equals = line.find('=');
    if (line.starts_with(';') || equals == line.npos) return std::nullopt;
    const std::string_view value = trim(line.substr(equals + 1));
    return IniFile::Entry{std::string(trim(line.substr(0, equals))),
                          std::string(isQuoted(value) ? value.substr(1, value.size() - 2) : value)};
}

bool fitsOnALine(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0\x1A", 4)) == text.npos;
}

bool isUsableName(std::string_view name, char terminator) {
    return !name.empty() && name == trim(name) && fitsOnALine(name) && name.find(terminator) == name.npos;
}

auto hasKey(std::string_view key) {
    return [key](const auto& line) { return line.entry && equalIgnoringCase(line.entry->key, key); };
}

auto hasName(std::string_view name) {
    return [name](const auto& section) { return equalIgnoringCase(section.name, name); };
}

Status malformed(int lineNumber, std::string_view problem) {
    return {Error::kInvalidData, formatText("Line %d: %s", lineNumber, problem)};
}

/// Waits for its turn at a settings file.
Result<File> openExclusively(std::string_view path) {
    for (Backoff backoff(kUpdateWaitMilliseconds);;) {
        Result<File> file = File::open(path, {Access::kReadWrite, Deny::kAll, Creation::kOpenOrCreate});
        if (file.error() != Error::kSharingViolation || !backoff.wait()) return file;
    }
}

/// Held by one updater of a settings file at a time, by its open that denies all others. A leftover of a dead
/// one is taken over as it stands: deleting it could delete the token that another has just made.
class Token {
public:
    static Result<Token> take(const std::string& path) {
        TAMREL_ASSIGN(File file, File::open(path, {Access::kReadWrite, Deny::kAll, Creation::kOpenOrCreate}));
        TAMREL_ASSIGN(HostPath hostPath, toHostPath(file.path()));
        return Token(std::move(file), std::move(hostPath));
    }
    Token(Token&&) = default;
    /// Deleted while it is still held, so that nobody else's token is deleted instead.
    ~Token() {
        if (file_.isOpen()) base::unlinkOnHost(hostPath_, file_.path()).ignore();
    }

private:
    Token(File file, HostPath hostPath) : file_(std::move(file)), hostPath_(std::move(hostPath)) {}

    File file_;
    HostPath hostPath_;
};

IniFile loadOrNote(std::string_view path) {
    Result<IniFile> file = IniFile::load(path);
    if (!file) printErrorLine(file.status().message());
    return std::move(file).valueOr({});
}

}  // namespace

Result<IniFile> IniFile::parse(std::string_view text) {
    IniFile file;
    text = text.substr(0, text.find(kDosEndOfFile));
    if (text.find('\n') != text.npos && text.find("\r\n") == text.npos) file.lineEnd_ = "\n";
    for (int number = 1; !text.empty(); ++number) {
        std::string_view line = text.substr(0, text.find('\n'));
        text.remove_prefix(std::min(line.size() + 1, text.size()));
        while (line.ends_with('\r')) line.remove_suffix(1);
        if (line.find('\0') != line.npos) return malformed(number, "This is not a text file");

        const std::string_view content = trim(line);
        if (content.starts_with('[')) {
            const std::size_t close = content.find(']');
            if (close == content.npos) return malformed(number, "The section name lacks its ]");
            file.sections_.push_back(
                {std::string(trim(content.substr(1, close - 1))), {{std::string(line)}}});
        } else {
            std::vector<Line>& lines = file.sections_.empty() ? file.preamble_ : file.sections_.back().lines;
            lines.push_back({std::string(line), parseEntry(content)});
        }
    }
    return file;
}

Result<IniFile> IniFile::load(std::string_view path) {
    const Result<std::string> text = readTextFile(path);
    if (text.error() == Error::kFileNotFound || text.error() == Error::kPathNotFound) return IniFile();
    TAMREL_TRY(text);
    Result<IniFile> file = parse(*text);
    if (!file) return Status(file.error(), formatText("%s: %s", path, file.status().message()));
    return file;
}

Status IniFile::updateHeld(std::string_view path, File& old, const std::function<Status(IniFile&)>& change) {
    // Another may have put a new file in place since this one opened the old.
    const Result<FileInfo> now = fileInfo(path);
    if (!now || now->id != old.id()) return Status::about(path, Error::kSharingViolation);
    TAMREL_ASSIGN(IniFile file, load(path));
    TAMREL_TRY(change(file));
    if (file.isDiscarded_) {
        // The token is still held. An updater that opens the file in between makes this one take another
        // turn, and run its change again.
        old.close();
        return deleteFile(path);
    }
    TAMREL_ASSIGN(FileReplacement replacement, FileReplacement::begin(path));
    TAMREL_TRY(replacement.file().write(asBytes(file.text())));
    return replacement.commitOver(old);
}

Status IniFile::update(std::string_view path, const std::function<Status(IniFile&)>& change) {
    // Updaters take turns by a token of a fixed name that each holds until its new file is in place, and
    // keep others out of the old file meanwhile. The token comes first: where the old file is moved aside
    // before the new one takes its name, nobody may create an empty one there in between. A token that
    // another has just deleted may keep its name for a moment on a file server.
    const auto isBusy = [](Error error) {
        return error == Error::kAlreadyExists || error == Error::kSharingViolation ||
               error == Error::kFileNotFound;
    };
    // They come to the token in the order in which they came to the file, so that none loses every turn to
    // the others; the queue has no say in who may hold the token.
    TAMREL_ASSIGN(const HostPath queuePath, toHostPath(withExtension(path, kQueueExtension)));
    TAMREL_ASSIGN(const base::Turn turn, base::Turn::await(queuePath, path, kUpdateWaitMilliseconds));
    const std::string tokenPath = withExtension(path, kTokenExtension);
    for (Backoff backoff(kUpdateWaitMilliseconds);;) {
        const Status status = [&]() -> Status {
            TAMREL_ASSIGN(const Token token, Token::take(tokenPath));
            TAMREL_ASSIGN(File old, openExclusively(path));
            return updateHeld(path, old, change);
        }();
        if (!isBusy(status.error())) return status;
        if (!backoff.wait()) return Status::about(path, Error::kSharingViolation);
    }
}

std::string IniFile::text() const {
    std::string text;
    for (const Line& line : preamble_) text.append(line.text).append(lineEnd_);
    for (const Section& section : sections_)
        for (const Line& line : section.lines) text.append(line.text).append(lineEnd_);
    return text;
}

Status IniFile::save(std::string_view path) const {
    return writeFile(path, text());
}

std::optional<std::string> IniFile::find(std::string_view sectionName, std::string_view key) const {
    const Section* const section = findSection(sectionName);
    if (!section) return std::nullopt;
    const auto line = std::ranges::find_if(section->lines, hasKey(key));
    return line == section->lines.end() ? std::nullopt : std::optional(line->entry->value);
}

std::string IniFile::get(std::string_view section, std::string_view key, std::string_view fallback) const {
    return find(section, key).value_or(std::string(fallback));
}

std::int32_t IniFile::getInt(std::string_view section, std::string_view key, std::int32_t fallback) const {
    const std::string value = get(section, key);
    return value.empty() ? fallback : leadingInteger(value);
}

bool IniFile::hasSection(std::string_view section) const {
    return findSection(section) != nullptr;
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> names;
    for (const Section& section : sections_) names.push_back(section.name);
    return names;
}

std::vector<IniFile::Entry> IniFile::entries(std::string_view sectionName) const {
    std::vector<Entry> entries;
    if (const Section* const section = findSection(sectionName)) {
        for (const Line& line : section->lines)
            if (line.entry) entries.push_back(*line.entry);
    }
    return entries;
}

Status IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    if (!isUsableName(section, ']') || !isUsableName(key, '=') || key.starts_with(';') ||
        key.starts_with('[') || !fitsOnALine(value))
        return {Error::kInvalidArgument,
                formatText("[%s] %s: This cannot be kept in a settings file", section, key)};

    const std::string_view quote = isQuoted(value) || value != trim(value) ? "\"" : "";
    Line line{formatText("%s=%s%s%s", key, quote, value, quote), Entry{std::string(key), std::string(value)}};
    std::vector<Line>& lines = findOrAddSection(section).lines;
    if (const auto old = std::ranges::find_if(lines, hasKey(key)); old != lines.end()) {
        *old = std::move(line);
        return {};
    }
    // After the last entry, since the blank lines and comments below it lead to the next section.
    const auto last =
        std::find_if(lines.rbegin(), lines.rend() - 1, [](const Line& each) { return each.entry; });
    lines.insert(last.base(), std::move(line));
    return {};
}

void IniFile::remove(std::string_view sectionName, std::string_view key) {
    for (Section& section : sections_)
        if (hasName(sectionName)(section)) std::erase_if(section.lines, hasKey(key));
}

const IniFile::Section* IniFile::findSection(std::string_view name) const {
    const auto found = std::ranges::find_if(sections_, hasName(name));
    return found == sections_.end() ? nullptr : &*found;
}

IniFile::Section& IniFile::findOrAddSection(std::string_view name) {
    if (const auto found = std::ranges::find_if(sections_, hasName(name)); found != sections_.end())
        return *found;
    std::vector<Line>& above = sections_.empty() ? preamble_ : sections_.back().lines;
    if (!above.empty() && !trim(above.back().text).empty()) above.emplace_back();
    return sections_.emplace_back(Section{std::string(name), {{formatText("[%s]", name)}}});
}

std::string readSetting(std::string_view path, std::string_view section, std::string_view key,
                        std::string_view fallback) {
    return loadOrNote(path).get(section, key, fallback);
}

std::int32_t readIntSetting(std::string_view path, std::string_view section, std::string_view key,
                            std::int32_t fallback) {
    return loadOrNote(path).getInt(section, key, fallback);
}

Status writeSetting(std::string_view path, std::string_view section, std::string_view key,
                    std::string_view value) {
    return IniFile::update(path, [&](IniFile& file) { return file.set(section, key, value); });
}

}  // namespace tamrel
