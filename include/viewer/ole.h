#pragma once

// The engine's services for the objects and pictures inside a document. An empty text means none.

#include <cstdint>
#include <string>
#include <vector>

#include "base/export.h"
#include "viewer/errors.h"
#include "viewer/file_info.h"
#include "window/bitmap.h"
#include "window/types.h"

namespace tamrel {

/// What to read of an object in a compound file.
struct VWROLESTORAGE {
    /// Storages from the root, separated by backslashes, and last the stream to read. A path that ends in a
    /// backslash reads nothing, and only finds `contentsStream`.
    std::string path;
    std::uint32_t partOneOffset = 0;
    std::uint32_t partOneLength = 0;  ///< 0: there is no part one
    std::uint32_t partTwoOffset = 0;  ///< part two runs to the end of the stream

    /// Results. A part that does not lie inside the stream comes back empty.
    std::vector<std::uint8_t> partOne;
    std::vector<std::uint8_t> partTwo;
    /// The stream of the object's storage that holds its contents, from VWROLEOBJECT::dataPosition on.
    std::string contentsStream;
};

struct VWROLEOBJECT {
    static constexpr std::uint8_t kBitmap = 1;
    static constexpr std::uint8_t kMetafile = 2;

    VWRFILEINFO* fileInfo = nullptr;  ///< of the document
    HWND window = 0;                  ///< set by VWROLESETTEXT when it has named a window
    std::string title;                ///< the title that this window must have to be named
    std::string className;
    std::string linkSource;
    std::string item;
    bool shortenItem = false;  ///< the item is a path
    std::uint32_t dataPosition =
        0;                   ///< of the native data; a package check moves it to the packaged contents
    std::uint8_t flags = 0;  ///< in the low two bits, for a picture without a class

    /// Results of a package check.
    std::string packagePath;       ///< of the packaged file
    std::string packageExtension;  ///< the label from its first dot on; not to be trusted
    std::uint32_t packageLength = 0;

    VWROLESTORAGE* storage = nullptr;  ///< for kServiceReadObject
};

/// The room for an object's title, with its terminator.
constexpr std::size_t kObjectTitleSize = 520;
/// A path in a description is shortened to so many characters.
constexpr std::size_t kShownPathLength = 130;

/// Describes an object ("Package Object in Letter.doc: NOTES.TXT"). The text goes to `window` as VWM_SETTITLE
/// and into `text` (kObjectTitleSize bytes); either may be 0. Clears the record's title. Answers 0.
TAMREL_EXPORT int VWROLESETTEXT(HWND window, VWROLEOBJECT* object, char* text);

/// For the class "Package", reads the package's head at `dataPosition`: in the document's open stream, whose
/// position is kept, or else in the document's file. Other classes are left alone.
TAMREL_EXPORT ViewerStatus VWROLEPACKAGECHK(VWROLEOBJECT* object);

/// These write an unused path, in a directory that only the user can enter, for an object of a class or with
/// an extension (with its dot). An extension that could steer the path becomes ".txt". `path` has `size`, or
/// kViewerPathSize, bytes. They answer 0, or a status and an empty path.
TAMREL_EXPORT ViewerStatus VWROLETEMPFILEFROMSERVER(ATOM className, char* path, std::uint16_t size);
TAMREL_EXPORT ViewerStatus VWROLETEMPFILEFROMEXT(ATOM extension, char* path);

enum ViewerService : std::uint16_t {
    kServiceSelectionDialog = 0,  ///< `record` points to a function pointer: gets VWRPARSERSELDLGPROC
    kServiceBeginWork = 1,        ///< a plug-in starts to work on a window
    kServiceEndWork = 2,
    /// `record` is a VWROLEOBJECT with its `storage`. The document must be open as a compound file.
    kServiceReadObject = 3,
};

/// Answers 0 for kServiceSelectionDialog, else -1.
TAMREL_EXPORT int VWREXTENDEDSERVICES(HWND window, std::uint16_t service, std::uint16_t unused, void* record);

/// Decodes a device-independent bitmap of 1, 4, 8 or 24 bits a pixel, with or without its file header.
/// Answers 0, kBadBitmapHeader or kBitmapFailed.
TAMREL_EXPORT ViewerStatus VWRCREATEBMP(const std::uint8_t* data, std::uint32_t size, Bitmap* bitmap,
                                        int* width, int* height);

}  // namespace tamrel
