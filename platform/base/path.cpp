/*
 * Takes Windows-style paths apart and puts them together as plain text, without asking the file
 * system. Both kinds of slash separate names on the way in, while normalising writes backslashes
 * only. The root, such as "C:\" or "\\server\share\", is worked out first, and the cuts at the
 * last name or point are measured against it, so that a point or slash inside the root is not
 * mistaken for part of a name. No state is kept between calls.
 */
#include "base/path.h"

#include <algorithm>
#include <vector>

#include "base/text.h"

namespace tamrel {
namespace {

constexpr std::string_view kSeparators = "\\/";

/// Where the last component starts.
std::size_t nameStart(std::string_view path) {
    // Without a separator npos + 1 wraps round to 0 and the root decides: in "C:x" the name starts
    // at 2.
    return std::max(rootOf(path).size(), path.find_last_of(kSeparators) + 1);
}

/// Where the last component's point stands, or the end.
std::size_t stemEnd(std::string_view path) {
    const std::size_t point = path.rfind('.');
    // A point in a directory does not count, so "a.b\c" has no extension, while ".cfg" has an
    // empty stem and the extension "cfg".
    return point != path.npos && point >= nameStart(path) ? point : path.size();
}

/// Marks every place in the name that the pattern so far can have reached, which takes no backtracking.
bool matchesWhole(std::string_view pattern, std::string_view name) {
    // An entry at index i says that the pattern read so far can match exactly the first i
    // characters, hence one entry more than the name has.
    std::vector<char> reached(name.size() + 1);
    reached[0] = true;
    for (const char wanted : pattern) {
        std::vector<char> next(reached.size());
        for (std::size_t at = 0; at <= name.size(); ++at) {
            if (wanted == '*')
                next[at] = reached[at] || (at > 0 && next[at - 1]);
            else if (!reached[at])
                continue;
            else if (wanted == '?')
                next[at == name.size() || name[at] == '.' ? at : at + 1] = true;
            else if (at < name.size() && toLower(wanted) == toLower(name[at]))
                next[at + 1] = true;
        }
        reached = std::move(next);
    }
    return reached.back();
}

}  // namespace

std::optional<char> driveOf(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return std::nullopt;
    const char letter = toUpper(path[0]);
    return letter >= 'A' && letter <= 'Z' ? std::optional(letter) : std::nullopt;
}

bool isUncPath(std::string_view path) {
    return path.size() >= 2 && isPathSeparator(path[0]) && isPathSeparator(path[1]);
}

bool isFullPath(std::string_view path) {
    return isUncPath(path) || (driveOf(path) && path.size() > 2 && isPathSeparator(path[2]));
}

// The root is a prefix of the path: "C:\x" gives "C:\", "C:x" gives "C:", "\x" gives "\", and a
// relative path gives an empty view.
std::string_view rootOf(std::string_view path) {
    if (isUncPath(path)) {
        const std::size_t serverEnd = path.find_first_of(kSeparators, 2);
        if (serverEnd == path.npos) return path;
        const std::size_t shareEnd = path.find_first_of(kSeparators, serverEnd + 1);
        return shareEnd == path.npos ? path : path.substr(0, shareEnd + 1);
    }
    const std::size_t driveLength = driveOf(path) ? 2 : 0;
    const bool isRooted = path.size() > driveLength && isPathSeparator(path[driveLength]);
    return path.substr(0, driveLength + (isRooted ? 1 : 0));
}

std::string directoryOf(std::string_view path) {
    std::string_view directory = path.substr(0, nameStart(path));
    // A share loses its last backslash, so "\\server\share\f" gives "\\server\share". "C:\f" keeps
    // "C:\", because "C:" alone would mean the current directory of that drive.
    const std::size_t kept = isUncPath(path) ? 2 : rootOf(path).size();
    while (directory.size() > kept && isPathSeparator(directory.back())) directory.remove_suffix(1);
    return std::string(directory);
}

std::string fileNameOf(std::string_view path) {
    return std::string(path.substr(nameStart(path)));
}

std::string stemOf(std::string_view path) {
    return fileNameOf(path.substr(0, stemEnd(path)));
}

std::string extensionOf(std::string_view path) {
    // Without a point stemEnd() is the size of the path, and substr() throws when it starts beyond
    // that.
    return std::string(path.substr(std::min(stemEnd(path) + 1, path.size())));
}

std::string withExtension(std::string_view path, std::string_view extension) {
    // An empty extension takes the old one off: "a.txt" becomes "a".
    const bool needsPoint = !extension.empty() && !extension.starts_with('.');
    return std::string(path.substr(0, stemEnd(path))).append(needsPoint ? "." : "").append(extension);
}

std::string joinPath(std::string_view directory, std::string_view name) {
    if (directory.empty() || name.empty()) return std::string(directory).append(name);
    while (!directory.empty() && isPathSeparator(directory.back())) directory.remove_suffix(1);
    while (!name.empty() && isPathSeparator(name.front())) name.remove_prefix(1);
    return std::string(directory).append("\\").append(name);
}

namespace {

/// Names joined by single backslashes, none of them "." or "..": what most paths are already.
bool isNormal(std::string_view root, std::string_view rest) {
    // An empty rest takes the long way, since the root of a share may still have to lose its last
    // backslash.
    if (rest.empty() || root.find('/') != rest.npos || rest.find('/') != rest.npos) return false;
    for (std::size_t start = 0;;) {
        const std::size_t end = rest.find('\\', start);
        const std::string_view name = rest.substr(start, end == rest.npos ? rest.npos : end - start);
        if (name.empty() || name == "." || name == "..") return false;
        if (end == rest.npos) return true;
        start = end + 1;
    }
}

}  // namespace

std::string normalizePath(std::string_view path) {
    // Every look-up of a file comes through here.
    if (isNormal(rootOf(path), path.substr(rootOf(path).size()))) return std::string(path);
    // One character replaces one, so the new root's size still marks where the names begin in the
    // path.
    std::string root = replaceAll(rootOf(path), "/", "\\");
    const bool stopsAtRoot = root.ends_with('\\');
    std::vector<std::string> names;
    for (std::string& name : splitWords(path.substr(root.size()), kSeparators)) {
        // "C:\a\..\..\b" becomes "C:\b", as the second ".." has nowhere to go above the root.
        // Without such a root it has to stay: "a\..\..\b" becomes "..\b".
        if (name == ".." && !names.empty() && names.back() != "..")
            names.pop_back();
        else if (name != "." && !(name == ".." && stopsAtRoot))
            names.push_back(std::move(name));
    }
    if (names.empty() && stopsAtRoot && isUncPath(root)) root.pop_back();
    return root + join(names, "\\");
}

bool isValidFileName(std::string_view name) {
    // Taken as unsigned, since a signed char would make each byte from 0x80 up negative and so a
    // control character.
    const auto isControl = [](unsigned char character) { return character < ' '; };
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/*?:\"<>|") == name.npos &&
           std::ranges::none_of(name, isControl);
}

bool hasWildcards(std::string_view text) {
    return text.find_first_of("*?") != text.npos;
}

bool matchesWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || matchesWhole(pattern, name)) return true;
    // A name without a point is tried once more with one at its end, so "readme.*" and "*." both
    // find "README".
    return name.find('.') == name.npos && matchesWhole(pattern, std::string(name) + '.');
}

}  // namespace tamrel
