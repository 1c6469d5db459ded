/*
 * Draws the page that the viewport has laid out: the background, then rules, table rows and text
 * lines from the top down, and the figures last, over the text. Layout boxes count x from the
 * lines' origin, so they are shifted by the viewport's origin on their way to the canvas. A
 * picture that is not too large is rendered at its first drawing, and the result is kept in the
 * object itself.
 */
#include "painter.h"

namespace tamrel::veltxt {
namespace {

// A larger picture is drawn from its source each time, clipped to the window.
constexpr std::int64_t kMostCachedPixels = 4 << 20;

void drawSource(Canvas& canvas, const Rect& box, const TextObject& object) {
    // The bitmap comes first, because a rendered one replaces the metafile.
    if (object.bitmap)
        canvas.draw(box, object.bitmap);
    else if (object.metafile)
        canvas.play(box, object.metafile, object.extent);
}

// A metafile is played, and a bitmap scaled, only once: the result takes its place in the object.
void renderOnce(TextObject& object, Size size) {
    // A bitmap of the right size needs no work. The product is taken in 64 bits so that large
    // sides do not overflow; 2048 by 2048 is exactly the limit and is still cached.
    if (object.bitmap.size() == size || std::int64_t{size.cx} * size.cy > kMostCachedPixels) return;
    const Bitmap rendered(size, GetSysColor(COLOR_WINDOW));
    // Without a new bitmap the object stays as it was, and is still drawn from its source.
    if (!rendered) return;
    {
        Canvas canvas(rendered);
        drawSource(canvas, Rect::at(0, 0, size.cx, size.cy), object);
    }
    object.bitmap = rendered;
    // From here on, another size is scaled from the bitmap, as the metafile is gone.
    object.metafile = {};
}

class Painter {
public:
    Painter(TextView& view, Canvas& canvas)
        : view_(view), canvas_(canvas), window_(Rect::at(0, 0, canvas.size().cx, canvas.size().cy)) {}

    void paint() {
        const Page& page = view_.viewport.page();
        canvas_.fill(window_, GetSysColor(COLOR_WINDOW));
        canvas_.clipTo({kLeftMargin, kTopMargin, window_.right, window_.bottom});
        for (const PlacedLine& line : page.lines) {
            if (line.rule) drawRule(*line.rule);
            if (line->isTableRow())
                drawTableRow(line);
            else
                drawTextLine(line);
        }
        // Figures already have their y in the window, so only x is shifted.
        for (const PlacedObject& figure : page.figures) drawPicture(figure.object, inWindow(figure.box, 0));
    }

private:
    Rect inWindow(const Rect& box, int top) const { return box.offset(view_.viewport.origin(), top); }

    Rect bandOf(const PlacedLine& line, int left, int right) const {
        return inWindow({left, 0, right, line->height}, line.top);
    }

    void drawRule(int y) {
        for (const int lineY : {y, y + 2})
            canvas_.line({0, lineY}, {window_.right, lineY}, GetSysColor(COLOR_WINDOWTEXT));
    }

    void drawTextLine(const PlacedLine& line) {
        drawPieces(line, window_, false);
        const IndexRange selected = view_.selection().partOf(*line.layout);
        // Draws the same pieces again, clipped to the selected stretch, so the characters keep
        // their places and only the colours change at its edges.
        if (!selected.empty())
            drawPieces(line, bandOf(line, line->xOf(selected.begin), line->xOf(selected.end)), true);
    }

    void drawTableRow(const PlacedLine& line) {
        const IndexRange selected = view_.selection().partOf(*line.layout);
        for (const LineLayout::Cell& cell : line->cells) {
            const Rect box = bandOf(line, cell.left, cell.right);
            // A cell is highlighted whole when the selection overlaps it at all; a selection that
            // merely ends where the cell begins does not count.
            const bool highlighted = !selected.empty() && cell.characters.begin < selected.end &&
                                     selected.begin < cell.characters.end;
            drawPieces(line, box, highlighted, cell.characters);
            // Neighbours share their borders.
            canvas_.frame({box.left, box.top, box.right + 1, box.bottom + 1}, GetSysColor(COLOR_WINDOWTEXT));
        }
    }

    void drawPieces(const PlacedLine& line, const Rect& area, bool highlighted,
                    IndexRange only = {0, SIZE_MAX}) {
        const Rect seen = area.intersected(window_);
        if (seen.empty()) return;
        const Canvas::Saved saved(canvas_);
        canvas_.clipTo(seen);
        if (highlighted) canvas_.fill(seen, GetSysColor(COLOR_HIGHLIGHT));
        canvas_.setTextColors(GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        for (const LineLayout::Piece& piece : line->pieces) {
            const Rect box = inWindow(piece.box, line.top);
            // A piece belongs to a cell when it lies wholly within the cell's characters; the
            // default range lets them all through.
            if (piece.characters.begin < only.begin || piece.characters.end > only.end) continue;
            if (box.intersected(seen).empty()) continue;
            if (!piece.isPicture) {
                canvas_.setFont(piece.font);
                canvas_.tabbedTextOut({box.left, box.top}, line->textOf(piece),
                                      view_.viewport.origin() + piece.tabOrigin);
            } else if (piece.object) {
                drawPicture(*piece.object, box);
            }
        }
    }

    void drawPicture(ObjectIndex index, const Rect& box) {
        TextObject* object = view_.lines.object(index);
        const Rect seen = box.intersected(window_);
        // Leaves before rendering, so that pictures outside the window cost no bitmap.
        if (!object || seen.empty()) return;
        renderOnce(*object, {box.width(), box.height()});
        canvas_.fill(seen, GetSysColor(COLOR_WINDOW));
        drawSource(canvas_, box, *object);
        if (view_.selectedPicture() == index) canvas_.invert(seen);
    }

    TextView& view_;
    Canvas& canvas_;
    const Rect window_;
};

}  // namespace

void paint(TextView& view, Canvas& canvas) {
    const Canvas::Saved saved(canvas);
    Painter(view, canvas).paint();
}

}  // namespace tamrel::veltxt
