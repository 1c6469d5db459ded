#pragma once

// The answers that every module gives alike. Each fills what `lParam` points to, unless that is null, and
// gives the command's result.

#include <string_view>

#include "tnl/module.h"

namespace tamrel {

/// For TNL_CMD_GETMENUTEXT and TNL_CMD_GETCONFIGMENUTEXT.
inline LRESULT answerMenuText(LPARAM lParam, std::string_view text, std::uint16_t command) {
    if (lParam) storeTextCut({fromParam<char>(lParam), kTnlMenuTextSize}, text);
    return command;
}

/// For TNL_CMD_GETBUTTON: a button that sends kTnlOpenCommand.
inline LRESULT answerButton(LPARAM lParam, Icon face, std::string_view label) {
    if (TNL_BUTTON* const button = fromParam<TNL_BUTTON>(lParam)) {
        *button = {kTnlOpenCommand, TNL_BUTTON::kUsualKind, face};
        button->label.assignCut(label);
    }
    return 1;
}

/// For TNL_CMD_GETFILETYPE.
inline LRESULT answerFileType(LPARAM lParam, std::string_view description, std::string_view pattern) {
    if (TNL_FILETYPE* const type = fromParam<TNL_FILETYPE>(lParam)) {
        type->kind = TNL_FILETYPE::kUsualKind;
        type->description.assignCut(description);
        type->pattern.assignCut(pattern);
    }
    return 1;
}

/// For TNL_CMD_HELP and TNL_WM_GETMENUHELP. The list and its texts must outlive the answer.
inline LRESULT answerMenuHelpWith(LPARAM lParam, const TNL_MENUHELP* list, const StringTable& texts) {
    if (lParam) *fromParam<TnlInstance>(lParam) = &texts;
    return toParam(list);
}

}  // namespace tamrel
