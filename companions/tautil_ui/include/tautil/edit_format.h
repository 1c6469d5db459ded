// Edit formats: which characters the user can type or paste into a field. A format ends with its field.
#pragma once

#include <cstdint>
#include <functional>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

// Kinds of characters and a case, ORed. Without a kind every character is taken.
using EditFormat = std::uint16_t;

constexpr EditFormat kEditUpperCase = 0x0001;
constexpr EditFormat kEditLowerCase = 0x0002;
constexpr EditFormat kEditDigits = 0x0004;
constexpr EditFormat kEditHexLetters = 0x0020;
constexpr EditFormat kEditFileName = 0x0040;   // with wildcards
constexpr EditFormat kEditExtension = 0x0080;  // those of a file name but for the point and the blank
constexpr EditFormat kEditPathMarks = 0x0100;  // the colon and the separators
constexpr EditFormat kEditDate = 0x0200;
constexpr EditFormat kEditTime = 0x0400;
constexpr EditFormat kEditBlanks = 0x2000;
constexpr EditFormat kEditLetters = 0x4000;  // A to Z, in either case

constexpr EditFormat kEditHexNumber = kEditDigits | kEditHexLetters | kEditLowerCase;     // 38
constexpr EditFormat kEditPath = kEditFileName | kEditPathMarks | kEditLowerCase;         // 322
constexpr EditFormat kEditExtensionList = kEditExtension | kEditBlanks | kEditUpperCase;  // 8321
constexpr EditFormat kEditSiteId = kEditLetters | kEditDigits | kEditUpperCase;           // 16389

// Sees a character in the format's case, and says whether it is taken although the format refuses it.
using EditFilter = std::function<bool(char)>;

// These work on an edit field of one line, also inside another control, and replace the format that it had.
// A text that the program sets is never refused. False when there is no such field.
TAMREL_API bool TaUtil_SetEditFormat(HWND dialog, int id, EditFormat format);
TAMREL_API bool TaUtil_SetEditFilter(HWND dialog, int id, EditFormat format, EditFilter alsoAccepts);
TAMREL_API bool TaUtil_ReleaseEditFormat(HWND dialog, int id);

}  // namespace tamrel
