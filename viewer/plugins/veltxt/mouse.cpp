/*
 * Turns mouse messages into a caret position, a stream or column selection, or the opening of what
 * was clicked. A press records the drag and its anchor, moves past a small threshold scroll and
 * extend from that anchor, and the release ends the drag and announces the result. A stream
 * selection grows in the view as the pointer moves, while a column drag shows just a frame and
 * selects on release. The drag can vanish in the middle of a move, so the handlers check for it
 * again.
 */
#include "mouse.h"

#include <cstdlib>
#include <utility>

#include "archive_members.h"
#include "embedded_objects.h"
#include "viewer/messages.h"
#include "window/message_box.h"
#include "window/window.h"

namespace tamrel::veltxt {
namespace {

// Once in the margin, the pointer stays in it up to here.
constexpr int kMarginExit = 18;
// A smaller movement is no drag.
constexpr int kDragThreshold = 6;

constexpr int kBandTimer = 1;
constexpr std::chrono::milliseconds kBandInterval{15};
constexpr int kBandStepsPerTick = 8;
constexpr int kLargeBand = 200;

bool isControlShiftDown() {
    return IsKeyDown(VK_CONTROL) && IsKeyDown(VK_SHIFT);
}

int gapXNear(const LineLayout& line, int x) {
    return line.xOf(line.isTableRow() ? line.cellAt(x).characters.begin : line.gapNear(x));
}

void selectWord(TextView& view, const LineLayout& line, int x) {
    if (line.isTableRow()) return MessageBeep();
    const IndexRange word = line.wordAt(line.characterAt(x));
    // The word's bounds are indexes in the line's text, and the line's first position makes them
    // document positions: word 4..9 in a line that starts at 200 selects 204..209.
    view.select(Selection({line.first + static_cast<TextPosition>(word.begin),
                           line.first + static_cast<TextPosition>(word.end)}));
    view.moveCaret(line.first, line.xOf(word.begin));
}

}  // namespace

bool pointAtObject(TextView& view, Point point) {
    const Page& page = view.viewport.page();
    if (const auto found = page.objectAt(point); found && found->isPicture) {
        view.selectPicture(found->object);
        view.showStatus(describeObject(view, found->object));
        return true;
    }
    view.resetStatus();
    const PlacedLine* line = page.lineAt(point.y);
    if (!line || !view.hasViewFlag(kViewArchiveListing) || line->layout->text.empty()) return false;
    view.showStatus(describeMember(view, line->layout->text));
    return true;
}

void activate(TextView& view, Point point, bool wholeParagraph) {
    const Page& page = view.viewport.page();
    const PlacedLine* placed = page.lineAt(point.y);
    if (const auto found = page.objectAt(point); found && !wholeParagraph)
        return openObject(view, found->object);
    if (!placed) return;
    // This shared pointer keeps the layout alive even if the calls below make the viewport rebuild
    // its page, to which `placed` points.
    const std::shared_ptr<const LineLayout> line = placed->layout;

    view.select({});
    if (wholeParagraph) {
        view.select(Selection(view.paragraphAround(line->first)));
        view.moveCaret(view.selection().range().begin, 0);
    } else if (view.hasViewFlag(kViewArchiveListing)) {
        view.select(Selection(Spot::wholeLine(*line).range));
        view.moveCaret(line->first, 0);
        openMember(view, line->text);
    } else {
        selectWord(view, *line, point.x);
    }
    view.announceSelection();
}

void Mouse::onMessage(UINT message, Point point) {
    if (GetFocus() != view_.window || message == WM_RBUTTONUP) return;
    // The flag is used up by the first button message that gets this far; moves neither consume it
    // nor are held back by it.
    if (message != WM_MOUSEMOVE && std::exchange(ignoresClick_, false)) return;
    if (!view_.caretMode) return;
    // Frozen during a drag, so that a drag keeps the kind it began with. Otherwise a pointer that
    // is already in the margin still counts as in it at x = 18.
    if (!drag_) inMargin_ = point.x < kLeftMargin || (inMargin_ && point.x <= kMarginExit);

    switch (message) {
    case WM_LBUTTONDOWN: return press(point);
    case WM_MOUSEMOVE: return move(point);
    case WM_LBUTTONUP: return release(point);
    case WM_LBUTTONDBLCLK:
        return activate(view_, view_.onPage({std::max(point.x, kLeftMargin), point.y}),
                        inMargin_ || isControlShiftDown());
    }
}

Spot Mouse::spotAt(const PlacedLine& line, Point point) const {
    return Spot::at(*line.layout, view_.onPage({std::max(point.x, kLeftMargin), 0}).x);
}

void Mouse::cancel() {
    KillTimer(view_.window, kBandTimer);
    setBand({});
    // Emptied before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED at
    // once, and a nested call must find no drag.
    const std::optional<Drag> drag = std::exchange(drag_, std::nullopt);
    if (!drag) return;
    if (GetCapture() == view_.window) ReleaseCapture();
    if (drag->column) SetCursor(IDC_ARROW);
}

void Mouse::press(Point point) {
    cancel();
    view_.select({});
    const PlacedLine* line = view_.viewport.page().lineAt(point.y);
    const Spot spot = line ? spotAt(*line, point) : Spot{};
    if (line) view_.moveCaret(spot.line.begin, gapXNear(*line->layout, spot.x));

    if (!inMargin_ && pointAtObject(view_, view_.onPage(point))) return;
    if (!line) return MessageBeep();
    if (inMargin_ && IsKeyDown(VK_CONTROL)) return view_.selectAll();

    // A stream drag selects from the anchor to itself at once: nothing in plain text, but the
    // whole cell in a table, or the whole line from the margin.
    drag_ = Drag{.anchor = inMargin_ ? Spot::wholeLine(*line->layout) : spot,
                 .start = point,
                 .column = view_.columnMode && !inMargin_,
                 .wholeLines = inMargin_};
    SetCapture(view_.window);
    if (drag_->column)
        SetCursor(IDC_CROSS);
    else
        view_.select({drag_->anchor, drag_->anchor, false});
}

void Mouse::move(Point point) {
    if (!drag_) return;
    // This latches: once the pointer has strayed 7 pixels on either axis, or has left the client
    // area, coming back to the start does not turn the drag into a click again.
    drag_->moved = drag_->moved || !GetClientRect(view_.window).contains(point) ||
                   std::abs(point.x - drag_->start.x) > kDragThreshold ||
                   std::abs(point.y - drag_->start.y) > kDragThreshold;
    if (!drag_->moved) return;
    scrollToward(point);
    if (!drag_) return;  // A message of the parser's has taken the focus.
    if (drag_->column)
        dragColumn(point);
    else
        dragStream(point);
}

void Mouse::scrollToward(Point point) {
    const Rect client = GetClientRect(view_.window);
    Viewport& viewport = view_.viewport;
    if (point.y < kTopMargin) viewport.scrollLine(-1);
    if (point.y >= client.bottom && !viewport.page().showsEnd) viewport.scrollLine(1);
    if (point.x < 0) viewport.scrollHorizontally(SB_LINEUP);
    if (point.x >= client.right) viewport.scrollHorizontally(SB_LINEDOWN);
}

void Mouse::dragStream(Point point) {
    const PlacedLine* line = view_.viewport.page().lineNear(point.y);
    if (!line || !drag_) return;
    // A drag begun in the text takes whole lines from the margin only on lines other than its
    // anchor's. On the anchor's own line it reaches to the left edge of the text, so a sideways
    // slip does not grab the line.
    const bool wholeLine =
        point.x < kLeftMargin && (drag_->wholeLines || line->layout->first != drag_->anchor.line.begin);
    view_.select({drag_->anchor, wholeLine ? Spot::wholeLine(*line->layout) : spotAt(*line, point), false});
}

void Mouse::dragColumn(Point point) {
    const Page& page = view_.viewport.page();
    const PlacedLine* line = page.lineNear(point.y);
    if (!line || !drag_) return;
    const Spot& anchor = drag_->anchor;
    const PlacedLine* anchorLine = page.lineOf(anchor.line.begin);
    // The anchor's x counts from the lines' origin and the pointer's from the window. The shift
    // keeps the frame's edge on its place in the text while the view scrolls sideways.
    const int anchorX = view_.viewport.origin() + anchor.x;
    const bool flat = anchorLine == line && std::abs(point.y - drag_->start.y) <= kDragThreshold;
    if (flat || std::abs(point.x - anchorX) <= kDragThreshold) return setBand({});

    // An anchor that has scrolled away lies beyond the edge through which it left.
    const int beyond = anchor.line.begin < view_.viewport.top() ? -1 : page.height + 1;
    // With the anchor's line above the page, -1 stands for both its edges: the minimum puts the
    // frame's top at -1, and the maximum leaves the bottom of the pointer's line.
    setBand({std::min(anchorX, point.x), std::min(anchorLine ? anchorLine->top : beyond, line->top),
             std::max(anchorX, point.x),
             std::max(anchorLine ? anchorLine->bottom() : beyond, line->bottom())});
}

void Mouse::release(Point point) {
    if (drag_ && drag_->moved && !drag_->column) dragStream(point);
    if (!drag_) return;
    const Drag drag = *std::exchange(drag_, std::nullopt);
    ReleaseCapture();
    if (drag.column) SetCursor(IDC_ARROW);
    const PlacedLine* line = view_.viewport.page().lineNear(point.y);
    if (!line) return;

    const Spot spot = spotAt(*line, point);
    // The frame decides: a column drag too flat or too narrow to have one leaves the selection
    // empty.
    if (!band_.empty()) {
        view_.select({drag.anchor, spot, true});
        SetTimer(view_.window, kBandTimer, kBandInterval);
    }
    if (drag.moved && !IsKeyDown(VK_CONTROL))
        view_.moveCaret(spot.line.begin, gapXNear(*line->layout, spot.x));
    view_.announceSelection();
}

void Mouse::setBand(const Rect& band) {
    if (band != band_) InvalidateRect(view_.window, {}, false);
    band_ = band;
}

void Mouse::shrinkBand() {
    Rect band = band_;
    // The step is chosen anew each time, 3 while the longer side exceeds 200 and 1 after that, so
    // large frames close faster. Working on a copy keeps it to one repaint per tick.
    for (int step = 0; step < kBandStepsPerTick; ++step) {
        const int by = std::max(band.width(), band.height()) > kLargeBand ? 3 : 1;
        band = band.inflated(-by, -by);
    }
    setBand(band.empty() ? Rect{} : band);
    if (band.empty()) KillTimer(view_.window, kBandTimer);
}

}  // namespace tamrel::veltxt
