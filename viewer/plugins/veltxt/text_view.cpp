/*
 * Keeps one view's selection, selected picture, caret and status text, and passes changes on to
 * the window and the host. Messages to the host are sent only while there is a file info to name
 * the receiving window. The caret is stored as a place on the page, not in the text, so the line
 * it belongs to is looked up anew at each use.
 */
#include "text_view.h"

#include <utility>

#include "viewer/messages.h"
#include "window/window.h"

namespace tamrel::veltxt {
namespace {

constexpr int kCaretWidth = 2;

}  // namespace

void TextView::select(const Selection& selection) {
    const bool hadSelection = static_cast<bool>(selection_);
    selection_ = selection;
    if (hadSelection || selection_) InvalidateRect(window, {}, false);
    if (hadSelection && !selection_) notifyHost(false);
}

void TextView::announceSelection() const {
    if (selection_) notifyHost(true);
}

void TextView::notifyHost(bool hasSelection) const {
    if (fileInfo()) SendMessage(fileInfo()->notifyWindow, WM_COMMAND, kViewerSelectionChanged, hasSelection);
}

void TextView::selectAll() {
    select(Selection::everything());
    moveCaret(0, 0);
    announceSelection();
}

TextRange TextView::paragraphAround(TextPosition position) {
    TextRange paragraph{position, position};
    for (const TextLine* line = lines.at(position); line; line = lines.before(*line)) {
        paragraph.begin = line->first;
        if (line->flags & kLineBeginsParagraph) break;
    }
    for (const TextLine* line = lines.at(position); line; line = lines.after(*line)) {
        paragraph.end = line->last + 1;
        if (line->flags & kLineEndsParagraph) break;
    }
    return paragraph;
}

void TextView::selectPicture(std::optional<ObjectIndex> picture) {
    if (picture != selectedPicture_) InvalidateRect(window, {}, false);
    selectedPicture_ = picture;
}

Spot TextView::caretSpot() {
    const PlacedLine* line = caretLine();
    return line ? Spot::at(*line->layout, caret_.x) : Spot{};
}

void TextView::moveCaret(TextPosition line, int x) {
    const PlacedLine* placed = viewport.page().lineOf(line);
    caret_ = {x, placed ? placed->top : kTopMargin};
    updateCaret();
}

void TextView::updateCaret() {
    const PlacedLine* line = caretMode && GetFocus() == window ? caretLine() : nullptr;
    if (!line) return dropCaret();
    // The system caret cannot change its size, so a line of another height needs a new one, which
    // starts out hidden.
    if (caretHeight_ != line->layout->height) {
        caretHeight_ = line->layout->height;
        CreateCaret(window, kCaretWidth, caretHeight_);
        ShowCaret(window);
    }
    const int rightmost = GetClientRect(window).width() - kCaretWidth;
    // Only the drawn place is clamped. At column 1 the origin is -48, so an x of 30 falls at -18
    // and is drawn at 12, while caret_.x stays 30 for when the view scrolls back.
    SetCaretPos({std::max(kLeftMargin, std::min(viewport.origin() + caret_.x, rightmost)), line->top});
}

void TextView::dropCaret() {
    // Zeroing the height makes a second call harmless and has updateCaret create the caret again.
    if (std::exchange(caretHeight_, 0) != 0) DestroyCaret();
}

void TextView::showStatus(std::string_view text) {
    shownStatus_ = text;
    if (fileInfo()) SendMessage(fileInfo()->statusWindow, WM_SETTEXT, 0, toParam(shownStatus_.c_str()));
}

void TextView::resetStatus() {
    selectPicture({});
    // The file's name stands in for an empty status and is kept as the document's status from then
    // on.
    if (documentStatus_.empty() && fileInfo()) documentStatus_ = fileInfo()->name;
    if (shownStatus_ != documentStatus_) showStatus(documentStatus_);
}

}  // namespace tamrel::veltxt
