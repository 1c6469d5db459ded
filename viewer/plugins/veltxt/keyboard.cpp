/*
 * Turns a key press into scrolling or, in caret mode, into a caret move, a selection, a copy or an
 * activation at the caret. A key first clears what the last one left behind, then takes one of two
 * paths: plain scrolling through the viewport, or a short-lived mover that finds the target line
 * and x, reveals them and places the caret. Selecting runs the same mover between reading the
 * anchor and reading the new caret, so the anchor has to be taken first.
 */
#include "keyboard.h"

#include "clipboard.h"
#include "mouse.h"
#include "window/message_box.h"
#include "window/window.h"

namespace tamrel::veltxt {
namespace {

constexpr int kCaretRoom = 4;  // that scrolling leaves right of the caret
// Some keyboards report Ctrl+C with the code of the lower-case letter.
constexpr int kLowerCaseC = 'c';

// The virtual key codes from Page Up to Down are contiguous and cover paging, Home, End and the
// four arrows, so one range check is enough.
bool isMovement(int key) {
    return key >= VK_PRIOR && key <= VK_DOWN;
}

// Page Down does nothing once the page shows the document's end; Page Up and sideways paging have
// no such check.
void scrollPage(Viewport& viewport, int key, bool sideways) {
    const WPARAM code = key == VK_PRIOR ? SB_PAGEUP : SB_PAGEDOWN;
    if (sideways)
        viewport.scrollHorizontally(code);
    else if (key == VK_PRIOR || !viewport.page().showsEnd)
        viewport.scrollVertically(code);
}

void scrollToEdge(Viewport& viewport, int key, bool ofDocument) {
    const WPARAM code = key == VK_HOME ? SB_TOP : SB_BOTTOM;
    if (ofDocument)
        viewport.scrollVertically(code);
    else
        viewport.scrollHorizontally(code);
}

void scrollOnly(Viewport& viewport, int key, bool control) {
    switch (key) {
    case VK_UP: return viewport.scrollLine(-1);
    case VK_DOWN: return viewport.scrollLine(1);
    case VK_LEFT: return viewport.scrollHorizontally(SB_LINEUP);
    case VK_RIGHT: return viewport.scrollHorizontally(SB_LINEDOWN);
    case VK_PRIOR:
    case VK_NEXT: return scrollPage(viewport, key, control);
    case VK_HOME:
    case VK_END: return scrollToEdge(viewport, key, control);
    }
}

// Carries out one movement key in caret mode.
class CaretMover {
public:
    // The view must have a caret line, for it is dereferenced here. Sharing the layout keeps it
    // alive when scrolling or a request for other lines empties the cache.
    CaretMover(TextView& view, bool control, bool shift)
        : view_(view), line_(view.caretLine()->layout), control_(control), shift_(shift) {}

    void move(int key) {
        switch (key) {
        case VK_UP: return moveByLine(-1);
        case VK_DOWN: return moveByLine(1);
        case VK_LEFT: return moveSideways(-1);
        case VK_RIGHT: return moveSideways(1);
        case VK_PRIOR:
        case VK_NEXT: return scrollPage(view_.viewport, key, control_);
        case VK_HOME:
        case VK_END: return moveToEdge(key);
        }
    }

private:
    // Looks the line up again by its position, because a `TextLine` kept from earlier may be gone
    // once lines are generated anew. Null means that there is no line on that side.
    std::shared_ptr<const LineLayout> neighbour(int direction) {
        LineSource& lines = view_.lines;
        const TextLine* line = lines.at(line_->first);
        if (line) line = direction < 0 ? lines.before(*line) : lines.after(*line);
        return line ? lines.layoutOf(*line) : nullptr;
    }

    void goTo(const LineLayout& line, int x) {
        view_.viewport.revealLine(line.first);
        view_.viewport.revealSpan(x, x + kCaretRoom);
        view_.moveCaret(line.first, x);
    }

    // The caret keeps its x from line to line. At the document's edge it stays in its own line,
    // and the view scrolls instead unless a selection is being drawn.
    void moveByLine(int direction) {
        const std::shared_ptr<const LineLayout> target = neighbour(direction);
        if (target)
            view_.viewport.revealLine(target->first);
        else if (!shift_)
            view_.viewport.scrollLine(direction);
        view_.moveCaret((target ? target : line_)->first, view_.caretX());
    }

    // The next character, word or cell in the caret's own line.
    std::optional<int> stepInLine(int direction) const {
        const LineLayout& line = *line_;
        if (line.isTableRow()) {
            // The column is the cell's place in the array plus the step. In a row of three cells,
            // a step right from index 1 gives 2, and one from index 2 gives 3, which is out of
            // range and answers nothing.
            const std::ptrdiff_t column = &line.cellAt(view_.caretX()) - line.cells.data() + direction;
            if (column < 0 || column >= std::ssize(line.cells)) return {};
            return line.xOf(line.cells[static_cast<std::size_t>(column)].characters.begin);
        }
        const std::size_t index = line.gapNear(view_.caretX());
        // At either end of the text there is no step left; the caller then goes on to the
        // neighbouring line. This check also keeps `index - 1` from wrapping round at 0.
        if (index == (direction < 0 ? 0 : line.text.size())) return {};
        if (direction < 0) return line.xOf(control_ ? line.previousWord(index) : index - 1);
        return line.xOf(control_ ? line.nextWord(index) : index + 1);
    }

    void moveSideways(int direction) {
        if (const std::optional<int> x = stepInLine(direction)) return goTo(*line_, *x);
        // A column selection stays in its line at the edge instead of jumping to the far end of
        // the next one.
        if (shift_ && view_.columnMode) return;
        if (const auto line = neighbour(direction))
            goTo(*line, line->xOf(direction < 0 ? line->text.size() : 0));
    }

    void moveToEdge(int key) {
        Viewport& viewport = view_.viewport;
        std::shared_ptr<const LineLayout> line = line_;
        if (control_) {
            // Scrolling comes first, since the page read below must be the one it leads to.
            scrollToEdge(viewport, key, true);
            const Page& page = viewport.page();
            if (page.lines.empty()) return;
            line = key == VK_HOME ? page.lines.front().layout : page.lastVisible()->layout;
        } else if (key == VK_HOME || viewport.origin() + line->width > GetClientRect(view_.window).right) {
            scrollToEdge(viewport, key, false);
        }
        goTo(*line, key == VK_HOME ? 0 : line->width);
    }

    TextView& view_;
    const std::shared_ptr<const LineLayout> line_;
    const bool control_;
    const bool shift_;
};

// One edge of the old selection, or of the caret without one, is kept: Down keeps the beginning
// and moves the end, Up does the reverse.
void selectToParagraphEdge(TextView& view, int key) {
    const Spot caret = view.caretSpot();
    const TextRange kept = view.selection() ? view.selection().range() : caret.range;
    const TextRange paragraph = view.paragraphAround(caret.line.begin);
    view.select(Selection(key == VK_DOWN ? TextRange{kept.begin, paragraph.end}
                                         : TextRange{paragraph.begin, kept.end}));
}

void extendSelection(TextView& view, int key, bool control) {
    const bool byLine = key == VK_UP || key == VK_DOWN;
    if (control && (key == VK_PRIOR || key == VK_NEXT)) return MessageBeep();
    if (control && byLine) {
        if (!view.columnMode) return selectToParagraphEdge(view, key);
        MessageBeep();
    }
    const Selection& old = view.selection();
    // A column has no width yet while it is only drawn downwards.
    const bool goesOn = old.isColumn() == view.columnMode && (old || old.isColumn());
    // The anchor is read before the move, which changes the caret spot that a new selection starts
    // from.
    const Spot anchor = goesOn ? old.anchor() : view.caretSpot();
    CaretMover(view, control, true).move(key);
    view.select({anchor, view.caretSpot(), view.columnMode});
}

std::optional<Point> caretPoint(TextView& view) {
    const PlacedLine* line = view.caretLine();
    return line ? std::optional(Point{view.caretX(), line->top}) : std::nullopt;
}

}  // namespace

void onKey(TextView& view, Copier& copier, int key) {
    const bool control = IsKeyDown(VK_CONTROL);
    const bool shift = IsKeyDown(VK_SHIFT);
    // A modifier pressed alone has to leave before the resets below, or holding one would already
    // disturb the picture selection.
    if (key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
    view.selectPicture({});
    view.viewport.resetLineStep();
    if (!control && !shift) view.select({});
    if (!view.caretMode) return scrollOnly(view.viewport, key, control);

    const std::optional<Point> caret = caretPoint(view);
    // From here on a caret line is taken for granted, above all by the mover's constructor.
    if (!caret) return;
    if (control && (key == VK_INSERT || key == 'C' || key == kLowerCaseC)) return copier.copySelection();
    if (key == VK_RETURN) return activate(view, *caret, control && shift);
    if (!isMovement(key)) return;

    if (shift) {
        extendSelection(view, key, control);
        return view.announceSelection();
    }
    CaretMover(view, control, false).move(key);
    const bool withinLine = key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT;
    if (const std::optional<Point> moved = caretPoint(view); moved && withinLine) pointAtObject(view, *moved);
}

}  // namespace tamrel::veltxt
