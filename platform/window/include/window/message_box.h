// Message boxes.
#pragma once

#include <string_view>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

// The answers of a message box, and the usual commands of a dialog.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr UINT MB_OK = 0;
constexpr UINT MB_OKCANCEL = 1;
constexpr UINT MB_ABORTRETRYIGNORE = 2;
constexpr UINT MB_YESNOCANCEL = 3;
constexpr UINT MB_YESNO = 4;
constexpr UINT MB_RETRYCANCEL = 5;
constexpr UINT MB_TYPEMASK = 0x0F;

constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr UINT MB_ICONMASK = 0xF0;

constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_SYSTEMMODAL = 0x1000;  // stays above other programs' windows

// Shows the text and waits for an answer. With no display it writes to standard error instead and gives the
// safe answer: Cancel where there is one, else No, Abort or OK.
TAMREL_API int MessageBox(HWND owner, std::string_view text, std::string_view caption, UINT style = MB_OK);

TAMREL_API void MessageBeep(UINT kind = MB_OK);

}  // namespace tamrel
