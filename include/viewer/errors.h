#pragma once

// The status codes that the viewer engine and its plug-ins share, and their texts.

#include <cstdint>
#include <string_view>

namespace tamrel {

/// 0 for success, else the number of a text: with 0xC000 for an error, 0x4000 for a warning, or plain.
using ViewerStatus = std::uint16_t;

namespace viewer {

constexpr ViewerStatus kOk = 0;
constexpr ViewerStatus kDisplayAlreadyLoaded = 10;
constexpr ViewerStatus kParserAlreadyLoaded = 11;
constexpr ViewerStatus kNothingToDisplay = 20;
constexpr ViewerStatus kBadBitmapHeader = 47;
constexpr ViewerStatus kBitmapFailed = 48;
constexpr ViewerStatus kFileInfoLost = 0x0218;

constexpr ViewerStatus kNoMoreOccurrences = 0x400D;
constexpr ViewerStatus kNoOccurrences = 0x400E;
constexpr ViewerStatus kPartlyLoaded = 0x4020;
constexpr ViewerStatus kCorruptSection = 0x4029;
constexpr ViewerStatus kVersionsDiffer = 0x403C;
constexpr ViewerStatus kFileNotFound = 0x420D;

constexpr ViewerStatus kCannotCreateFileInfo = 0xC006;
constexpr ViewerStatus kNoFileInfo = 0xC008;
constexpr ViewerStatus kCannotCreateDialog = 0xC208;
constexpr ViewerStatus kCannotLoadLibrary = 0xC209;
constexpr ViewerStatus kCannotOpenFile = 0xC20A;
constexpr ViewerStatus kCannotAccessFile = 0xC20C;
constexpr ViewerStatus kCannotReadFile = 0xC20F;
constexpr ViewerStatus kCannotWriteFile = 0xC210;
constexpr ViewerStatus kSharingViolation = 0xC213;
constexpr ViewerStatus kOutOfMemory = 0xC218;
constexpr ViewerStatus kCannotLockMemory = 0xC219;
constexpr ViewerStatus kInvalidEntry = 0xC21C;
constexpr ViewerStatus kInvalidWindow = 0xC21E;
constexpr ViewerStatus kCannotRegisterWindow = 0xC21F;
constexpr ViewerStatus kCannotCreateWindow = 0xC220;
constexpr ViewerStatus kInvalidParent = 0xC221;
constexpr ViewerStatus kNoFieldDefinitions = 0xC230;

constexpr bool isError(ViewerStatus status) {
    return (status & 0x8000) != 0;
}
constexpr ViewerStatus textNumber(ViewerStatus status) {
    return status & 0x3FFF;
}
constexpr ViewerStatus asWarning(ViewerStatus status) {
    return textNumber(status) | 0x4000;
}

/// The text of a status, whatever its severity, with %0 to %2 for its values. Empty for an unknown one.
constexpr std::string_view statusText(ViewerStatus status) {
    struct Entry {
        ViewerStatus status;
        std::string_view text;
    };
    constexpr Entry kTexts[] = {
        {kNothingToDisplay, "Nothing to display or invalid file format."},
        {kBadBitmapHeader, "An error was found in the file header."},
        {kBitmapFailed, "Internal error manipulating the bitmap."},
        {kNoMoreOccurrences, "No more occurrences found."},
        {kNoOccurrences, "No occurrences found."},
        {kPartlyLoaded, "Not enough memory to load entire document."},
        {kCorruptSection,
         "The [%0] section of your %1 file appears to be corrupt.  Please consult your Velvwr.Txt file for "
         "more information."},
        {kVersionsDiffer, "The versions of %0 and %1 do not appear to be compatible."},
        {kFileNotFound, "The file %0 could not be found.  The file name or path is invalid."},
        {kCannotCreateFileInfo, "Viewer:  Unable to creating file viewing information."},
        {kNoFileInfo, "Viewer:  Unable to get file viewing information."},
        {kCannotCreateDialog, "Unable to create dialog box %0."},
        {kCannotLoadLibrary, "Unable to load DLL %0."},
        {kCannotOpenFile, "Unable to open the file %0."},
        {kCannotAccessFile, "Unable to access file %0."},
        {kCannotReadFile, "Error reading file %0."},
        {kCannotWriteFile, "Error writing file %0."},
        {kSharingViolation, "Sharing violation on %0. Close the applications using this file and try again."},
        {kOutOfMemory, "Not enough memory for desired operation."},
        {kCannotLockMemory, "Unable to lock memory handle."},
        {kInvalidEntry, "The %2 file has an invalid \"%1=..\" entry under section [%0]."},
        {kInvalidWindow, "Invalid window handle found."},
        {kCannotRegisterWindow, "Unable to register window."},
        {kCannotCreateWindow, "Unable to create window."},
        {kInvalidParent, "Invalid parent window found."},
        {kNoFieldDefinitions, "Error opening field definition file."},
    };
    for (const Entry& entry : kTexts)
        if (textNumber(entry.status) == textNumber(status)) return entry.text;
    return {};
}

}  // namespace viewer
}  // namespace tamrel
