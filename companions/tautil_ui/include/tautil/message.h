// The message boxes of the console modules. The text is made by formatText, and the active window owns the
// box.
#pragma once

#include <string_view>

#include "base/format.h"
#include "window/input.h"
#include "window/message_box.h"

namespace tamrel {

// An error.
template <typename... Arguments>
void TaUtil_ShowMessage(std::string_view caption, std::string_view format, const Arguments&... arguments) {
    MessageBeep(MB_ICONEXCLAMATION);
    MessageBox(GetActiveWindow(), formatText(format, arguments...), caption, MB_ICONEXCLAMATION);
}

// True for Yes. Without a display the answer is No.
template <typename... Arguments>
bool TaUtil_AskYesNo(std::string_view caption, std::string_view format, const Arguments&... arguments) {
    const UINT style = MB_YESNO | MB_ICONQUESTION;
    return MessageBox(GetActiveWindow(), formatText(format, arguments...), caption, style) == IDYES;
}

}  // namespace tamrel
