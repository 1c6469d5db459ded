#include "tautil/file_questions.h"

#include <memory>

#include "base/descriptor.h"
#include "base/file_system.h"
#include "base/text.h"
#include "tautil/message.h"
#include "tautil/programs.h"
#include "window/messages.h"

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

Status TaUtil_ConvertInBackground(std::string_view caption, std::string_view path) {
    auto reasons = std::make_shared<MemoryFile>();
    TAMREL_ASSIGN(Process converter, TaUtil_StartConverter(path, reasons->descriptor()));
    WatchProgram(std::move(converter), [caption = std::string(caption), reasons](int exitStatus) {
        if (exitStatus == 0) return;
        const std::string said(trim(reasons->contents()));
        TaUtil_ShowMessage(
            caption, "The database could not be converted.\r\r%s",
            said.empty() ? formatText("The converter ended with status %d.", exitStatus) : said);
    });
    return {};
}

}  // namespace tamrel
