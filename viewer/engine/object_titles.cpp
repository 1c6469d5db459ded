// The texts that describe embedded objects.

#include <utility>

#include "base/format.h"
#include "base/path.h"
#include "base/text.h"
#include "object_classes.h"
#include "velkrnl/path.h"
#include "viewer/messages.h"
#include "viewer/ole.h"
#include "window/window.h"

namespace tamrel {
namespace {

constexpr std::uint8_t kPictureKindMask = 0x03;

std::string documentName(const VWROLEOBJECT& object) {
    std::string name = toLower(object.fileInfo ? object.fileInfo->name : "");
    if (!name.empty()) name.front() = toUpper(name.front());
    return name;
}

std::string titleOf(const VWROLEOBJECT& object, bool forWindow) {
    const auto brief = [forWindow](std::string_view path) {
        return forWindow ? fileNameOf(path) : Krnl_PathShorten(path, kShownPathLength);
    };
    const std::string document = documentName(object);
    if (!object.linkSource.empty()) {
        const std::string source = brief(object.linkSource);
        return object.item.empty() ? formatText("Paste Link in %s: %s", document, source)
                                   : formatText("Paste Link in %s: %s, %s", document, source, object.item);
    }
    if (!object.className.empty()) {
        const std::string description = viewer::describeClass(object.className);
        if (object.item.empty()) return formatText("%s in %s", description, document);
        return formatText("%s in %s: %s", description, document,
                          object.shortenItem ? brief(object.item) : object.item);
    }
    const int kind = object.flags & kPictureKindMask;
    if (kind == 0) return {};
    return formatText(kind == VWROLEOBJECT::kBitmap ? "Bitmap in %s" : "Metafile in %s", document);
}

}  // namespace

int VWROLESETTEXT(HWND window, VWROLEOBJECT* object, char* text) {
    if (!object) return 0;
    const std::string expectedTitle = std::exchange(object->title, {});
    if (window && !equalIgnoringCase(GetWindowText(window), expectedTitle)) return 0;

    object->window = window;
    const std::string title = titleOf(*object, window != 0);
    if (window) SendMessage(window, VWM_SETTITLE, 0, toParam(title.c_str()));
    if (text) storeTextCut({text, kObjectTitleSize}, title);
    return 0;
}

}  // namespace tamrel
