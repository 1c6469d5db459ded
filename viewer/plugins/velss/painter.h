#pragma once

#include "grid.h"

namespace tamrel {

/// Draws the text or the object of a cell that the parser hands over. Answers 0.
TAMREL_EXPORT int SSDISPLAYCELL(HWND viewer, SSCELL* cell, SSDISP* display);
/// Measures the metafile of the cell's object and, given a canvas, plays it there. Answers 1.
TAMREL_EXPORT int SSMETAFILEENUMPROC(HDC canvas, SSCELL* cell);

namespace velss {

/// Draws as much of the window as meets `area`.
void paint(const Grid& grid, Canvas& canvas, const Rect& area);
/// Prints what the window shows on one page, after asking for the printer.
void print(const Grid& grid);

}  // namespace velss
}  // namespace tamrel
