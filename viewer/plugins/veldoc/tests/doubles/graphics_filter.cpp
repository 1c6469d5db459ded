// Stands in for the graphics filter: a graphic becomes a bitmap as wide as its file is long.

#include "plugin/graphics_filter.h"

#include <string_view>

namespace tamrel {

TAMREL_EXPORT int BitmapLoad(HWND, VWRFILEINFO* file, veldoc::FilteredGraphic* result) {
    viewer::ScopedFile graphic(nullptr, file->path);
    char prefix[16] = {};
    graphic.read(prefix, sizeof prefix);
    if (std::string_view(prefix, 11) != std::string_view("\xFFWPC\x10\0\0\0\1\x16\1", 11)) return 1;
    result->bitmap = Bitmap(Size{static_cast<int>(graphic.length()), 5});
    return 0;
}

}  // namespace tamrel
