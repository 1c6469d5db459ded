#include "velkrnl/path.h"

#include <algorithm>

#include "base/drives.h"
#include "base/network.h"
#include "base/path.h"
#include "base/text.h"

namespace tamrel {
namespace {

constexpr std::string_view kEllipsis = "...";
constexpr std::string_view kSeparators = "\\/";

bool isValidComponent(const std::string& name) {
    return name == "." || name == ".." || isValidFileName(name);
}

}  // namespace

std::string Krnl_PathToUNC(std::string_view path) {
    // A bare name such as "winword.exe" stands for a program anywhere, whatever the current drive is.
    if (!driveOf(path)) return std::string(path);
    const Result<std::string> unc = toUncPath(path);
    return unc && unc->size() <= kMaxPathLength ? *unc : std::string(path);
}

std::string Krnl_PathShorten(std::string_view path, std::size_t maxLength) {
    if (path.size() <= maxLength) return std::string(path);

    for (const std::string_view root : {rootOf(path), std::string_view()}) {
        const std::size_t used = root.size() + kEllipsis.size();
        if (used > maxLength) continue;
        const std::size_t tail = path.find_first_of(kSeparators, path.size() - (maxLength - used));
        if (tail != path.npos) return std::string(root).append(kEllipsis).append(path.substr(tail));
    }
    const std::string name = fileNameOf(path);
    if (name.size() <= maxLength || maxLength <= kEllipsis.size()) return name.substr(0, maxLength);
    return name.substr(0, maxLength - kEllipsis.size()).append(kEllipsis);
}

bool Krnl_PathCheck(std::string_view path) {
    if (trim(path).empty() || path.size() > kMaxPathLength) return false;
    if (path.starts_with("\\\\") && !splitUncPath(path)) return false;
    if (driveOf(path)) path.remove_prefix(2);
    return std::ranges::all_of(splitWords(path, kSeparators), isValidComponent);
}

bool Krnl_PathIsValid(std::string_view path) {
    return Krnl_PathCheck(path) && !isPathSeparator(path.back()) && path.size() > rootOf(path).size() &&
           isValidFileName(fileNameOf(path));
}

}  // namespace tamrel
