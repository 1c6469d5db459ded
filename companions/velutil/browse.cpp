#include "velutil/browse.h"

#include "velutil/message.h"
#include "window/choosers.h"

namespace tamrel {

std::optional<std::string> Util_BrowsePath(HWND owner, std::string_view title, std::string_view start,
                                           std::size_t maxLength) {
    std::optional<std::string> path = ChooseDirectory(owner, title, start);
    while (path && path->size() > maxLength) {
        Util_MsgBoxFormat(owner, "The path %s is too long.  It can have at most %u characters.", title,
                          MB_ICONEXCLAMATION, *path, maxLength);
        path = ChooseDirectory(owner, title, directoryOf(*path));
    }
    return path;
}

}  // namespace tamrel
