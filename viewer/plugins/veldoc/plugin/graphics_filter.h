#pragma once

// The interface of the optional module that turns WordPerfect graphics into pictures.

#include "viewer/file_info.h"
#include "window/bitmap.h"
#include "window/metafile.h"

namespace tamrel::veldoc {

constexpr char kGraphicsFilterModule[] = "VELWPG7.prs";
constexpr char kGraphicsFilterFunction[] = "BitmapLoad";

/// A bitmap or a metafile.
struct FilteredGraphic {
    Bitmap bitmap;
    Metafile metafile;
    Size extent;  ///< Of the metafile.
};

/// Reads the graphic file whose path is in `file`. Answers 0 on success.
using GraphicsFilter = int(HWND parserWindow, VWRFILEINFO* file, FilteredGraphic* result);

}  // namespace tamrel::veldoc
