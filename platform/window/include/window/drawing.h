// Drawing on a window, on a bitmap or on a printer's page.
//
//     PaintCanvas canvas(window);
//     canvas.fill(canvas.paintRect(), GetSysColor(COLOR_WINDOW));
//     canvas.setFont(Font::system(FW_BOLD));
//     canvas.drawText(box, title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
//
// Coordinates are logical pixels, or the printer's dots. Text is ANSI unless its font says otherwise.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "base/export.h"
#include "window/bitmap.h"
#include "window/color.h"
#include "window/font.h"
#include "window/icon.h"
#include "window/metafile.h"
#include "window/types.h"

namespace tamrel {

namespace window {
class Surface;
}

// A device context. It starts with the system font, the window text colour, transparent text and no
// clipping. A window may have several at once, at any time; on a stale window, nothing is drawn.
class TAMREL_API Canvas {
public:
    // On a window's client area (GetDC).
    explicit Canvas(HWND window);
    // On a bitmap (a memory device context).
    explicit Canvas(const Bitmap& bitmap);
    explicit Canvas(std::unique_ptr<window::Surface> surface);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // False when there is nothing to draw on.
    explicit operator bool() const;
    // Of the client area, the bitmap or the printable part of the page (HORZRES, VERTRES).
    Size size() const;
    // Pixels per inch, the same in both directions (LOGPIXELSY).
    int dpi() const;

    // Gives the canvas back its present font, colours and clipping at the end of a scope (SaveDC).
    class Saved;

    const Font& font() const { return state_.font; }
    void setFont(const Font& font) { state_.font = font; }
    Color textColor() const { return state_.textColor; }
    // With a background, text also fills the cell that it stands in; without one it is transparent.
    void setTextColors(Color text, std::optional<Color> background = {});

    // Clipping only ever narrows; Saved widens it again.
    void clipTo(const Rect& area);

    // One line with its top left corner at a point. Both answer the room that it took.
    Size textOut(Point at, std::string_view text);
    Size tabbedTextOut(Point at, std::string_view text, int tabOrigin = 0);
    // Lines laid out in a box by the DT_ flags and clipped to it; answers their size.
    Size drawText(const Rect& box, std::string_view text, unsigned flags = DT_LEFT);

    void fill(const Rect& area, Color color);
    // A border of one pixel, inside the rectangle.
    void frame(const Rect& area, Color color);
    // One pixel wide, without its end point.
    void line(Point from, Point to, Color color);

    // Each of these is undone by doing it again. They have no effect on a printer.
    void invert(const Rect& area);
    void invertFrame(const Rect& area);
    // Every other pixel of the area: the line that follows the pointer while a column is sized.
    void invertDotted(const Rect& area);
    void drawFocusRect(const Rect& area);

    // Scaled to fill `area`.
    void draw(const Rect& area, const Bitmap& bitmap);
    // The largest square that fits, centred.
    void draw(const Rect& area, Icon icon);
    // Plays a metafile scaled into `area` and clipped to it. `extent` is the picture's size in its own
    // units, for a metafile that does not set one; empty means the size of the area. Escapes and unknown
    // or unsound records are skipped, and a picture that takes unreasonable work is left unfinished.
    void play(const Rect& area, const Metafile& metafile, Size extent = {});

protected:
    window::Surface& surface() const { return *surface_; }

private:
    struct Clip;
    class Stroke;
    struct State {
        Font font;
        Color textColor;
        std::optional<Color> textBackground;
        std::shared_ptr<const Clip> clip;  // null: none
    };
    friend class PaintCanvas;

    Size writeLine(Point at, std::string_view text, std::optional<int> tabOrigin);

    std::unique_ptr<window::Surface> surface_;
    State state_;
};

class Canvas::Saved {
public:
    explicit Saved(Canvas& canvas) : canvas_(canvas), state_(canvas.state_) {}
    ~Saved() { canvas_.state_ = std::move(state_); }
    Saved(const Saved&) = delete;
    Saved& operator=(const Saved&) = delete;

private:
    Canvas& canvas_;
    State state_;
};

// Where a record or an export holds a device context.
using HDC = Canvas*;

// The canvas of a WM_PAINT (BeginPaint to EndPaint): it validates the window and is clipped to what was
// invalid.
class TAMREL_API PaintCanvas : public Canvas {
public:
    explicit PaintCanvas(HWND window);

    // Encloses what is to be painted.
    const Rect& paintRect() const { return paintRect_; }

private:
    Rect paintRect_;
};

// Moves the content of `area` (the whole client area by default) within that area, and invalidates what
// this uncovers. The caret and child windows stay where they are.
TAMREL_API void ScrollWindow(HWND window, int dx, int dy, std::optional<Rect> area = {});

}  // namespace tamrel
