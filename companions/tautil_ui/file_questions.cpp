#include "tautil/file_questions.h"

#include "base/file_system.h"
#include "tautil/message.h"

namespace tamrel {

bool TaUtil_MakeRoomFor(std::string_view caption, std::string_view path, const std::function<void()>& letGo) {
    if (!fileExists(path)) return true;
    if (!TaUtil_AskYesNo(caption, "The file %s already exists.\rDo you wish to replace it?", path))
        return false;
    if (letGo) letGo();
    if (deleteFile(path).ok()) return true;
    TaUtil_ShowMessage(caption, "Unable to delete %s", path);
    return false;
}

bool TaUtil_AskToConvert(std::string_view caption) {
    return TaUtil_AskYesNo(
        caption,
        "The database you are trying to open is in an old format, and cannot be opened as is.\r\r"
        "Do you wish to convert it to the new format and then open it?");
}

}  // namespace tamrel
