#include "tautil/text.h"

#include "base/drives.h"
#include "base/format.h"
#include "base/process.h"
#include "base/text.h"

namespace tamrel {
namespace {

std::string toDosSearchPath(std::string_view hostSearchPath) {
    std::vector<std::string> directories;
    for (const std::string& directory : splitWords(hostSearchPath, ":"))
        if (const auto path = toDosPath({ansiToUtf8(directory)})) directories.push_back(*path);
    return join(directories, ";");
}

std::optional<std::string> valueOf(std::string_view name) {
    if (name.empty()) return "%";
    const auto value = environmentVariable(name);
    if (!value || value->empty()) return std::nullopt;
    return equalIgnoringCase(name, "PATH") && value->starts_with('/') ? toDosSearchPath(*value) : *value;
}

// The length of the first line of a paragraph: at least one character.
std::size_t firstLineLength(std::string_view text, int maxWidth,
                            const std::function<int(std::string_view)>& widthOf) {
    std::size_t fitting = 1;
    while (fitting < text.size() && widthOf(text.substr(0, fitting + 1)) <= maxWidth) ++fitting;
    if (fitting == text.size()) return fitting;
    const std::size_t wordEnd = text.find_last_not_of(' ', text.rfind(' ', fitting));
    return wordEnd < fitting ? wordEnd + 1 : fitting;
}

std::string_view meaningOf(int engineStatus) {
    switch (engineStatus) {
    case -1: return "The database could not be opened, or the record was not found";
    case -4:
    case -6:
    case -7: return "The disk could not be read or written";
    case -9: return "The file is no database, is cut short, or could not be read";
    case -5:
    case -20:
    case -31:
    case -501: return "The file is not a database of this kind";
    case -8: return "There is no more disk space";
    case -12:
    case -21:
    case -30:
    case -40:
    case -43: return "The database is damaged";
    case -29: return "The file already exists";
    case -33: return "The database is open for reading only";
    case -34: return "There is not enough memory";
    case -44: return "The database is in an old format";
    case -101:
    case -102:
    case -104:
    case -504:
    case -505: return "The database is locked by another user";
    case -109: return "Too many users have the database open";
    case -500: return "The file server does not enforce locks";
    default: return "The database reported an error";
    }
}

}  // namespace

std::string TaUtil_ExpandEnvVars(std::string_view text) {
    std::string result;
    for (;;) {
        const std::size_t open = text.find('%');
        const std::size_t close = open == text.npos ? open : text.find('%', open + 1);
        if (close == text.npos) return result.append(text);

        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto value = valueOf(name);
        // In "50% of %SIZE%" the first sign opens nothing, and the second must stay free to open a name.
        const bool isName = value || name.find(' ') == name.npos;
        const std::size_t taken = isName ? close + 1 : close;
        if (value)
            result.append(text.substr(0, open)).append(*value);
        else
            result.append(text.substr(0, taken));
        text.remove_prefix(taken);
    }
}

std::vector<std::string> TaUtil_GetTextLines(std::string_view text, int maxWidth,
                                             const std::function<int(std::string_view)>& widthOf) {
    std::string unified = replaceAll(replaceAll(text, "\r\n", "\n"), "\r", "\n");
    if (unified.ends_with('\n')) unified.pop_back();

    std::vector<std::string> lines;
    for (const std::string& paragraph : split(unified, '\n')) {
        std::string_view rest = paragraph;
        do {
            const std::size_t length =
                widthOf && !rest.empty() ? firstLineLength(rest, maxWidth, widthOf) : rest.size();
            lines.emplace_back(rest.substr(0, length));
            rest.remove_prefix(std::min(rest.find_first_not_of(' ', length), rest.size()));
        } while (!rest.empty());
    }
    return lines;
}

std::string TaUtil_FormatDbError(int engineStatus) {
    return formatText("%s (error %d).", meaningOf(engineStatus), engineStatus);
}

}  // namespace tamrel
