#pragma once

#include <string_view>

#include "base/format.h"
#include "window/message_box.h"

namespace tamrel {

// A message box whose text is made by formatText. Gives the button that was chosen.
//
//     Util_MsgBoxFormat(owner, "%s (%d)", kCaption, MB_ICONEXCLAMATION, "Error", 107);
template <typename... Arguments>
int Util_MsgBoxFormat(HWND owner, std::string_view format, std::string_view caption, UINT style,
                      const Arguments&... arguments) {
    return MessageBox(owner, formatText(format, arguments...), caption, style);
}

}  // namespace tamrel
