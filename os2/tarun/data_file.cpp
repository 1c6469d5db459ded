#include "data_file.h"

#include <algorithm>

#include "base/file_system.h"
#include "base/format.h"
#include "base/path.h"
#include "base/status.h"
#include "base/text.h"
#include "tadisk/disk.h"

namespace tamrel::tarun {
namespace {

constexpr std::string_view kDataFileName = "TARUN.DAT";
constexpr std::size_t kMaxParametersLength = 255;
constexpr std::string_view kWhiteSpace = " \t\r\v\f";

std::string_view takeWord(std::string_view& line) {
    line.remove_prefix(std::min(line.find_first_not_of(kWhiteSpace), line.size()));
    const std::string_view word = line.substr(0, line.find_first_of(kWhiteSpace));
    line.remove_prefix(word.size());
    return word;
}

std::optional<std::uint32_t> intervalOf(std::string_view word) {
    const auto number = parseInteger(word);
    if (!number || *number < 0 || *number > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(*number);
}

Status refusal(std::string reason) {
    return {Error::kInvalidData, std::move(reason)};
}

Result<Entry> parseRecord(std::string_view line) {
    if (line.find('\0') != line.npos) return refusal("it is not text");
    const std::string_view program = takeWord(line);
    const std::string_view trigger = takeWord(line);
    const auto retrySeconds = intervalOf(takeWord(line));
    const auto repeatMinutes = intervalOf(takeWord(line));
    if (!retrySeconds || !repeatMinutes) return refusal("it needs a program, a trigger file and two numbers");
    if (std::max(program.size(), trigger.size()) > kMaxPathLength) return refusal("a path is too long");

    if (line.starts_with(' ')) line.remove_prefix(1);
    const std::string parameters = replaceAll(line, "\r", "");
    if (parameters.size() > kMaxParametersLength) return refusal("its parameters are too long");
    return Entry{std::string(program), std::string(trigger), *retrySeconds, *repeatMinutes, parameters};
}

}  // namespace

DataFile parseDataFile(std::string_view text) {
    DataFile file;
    int lineNumber = 0;
    for (const std::string& line : split(text, '\n')) {
        ++lineNumber;
        if (trim(line).empty()) continue;
        const Result<Entry> entry = file.entries.size() < kMaxEntries
                                        ? parseRecord(line)
                                        : refusal(formatText("only %u programs can be watched", kMaxEntries));
        if (entry)
            file.entries.push_back(*entry);
        else
            file.notes.push_back(formatText("line %d is ignored: %s", lineNumber, entry.status().message()));
    }
    return file;
}

std::string findDataFile() {
    for (char drive = 'D'; drive <= 'Z'; ++drive) {
        const std::string path = formatText("%c:%s", drive, kDataFileName);
        if (DISKISNETWORK(drive) && fileExists(path)) return path;
    }
    return std::string(kDataFileName);
}

}  // namespace tamrel::tarun
