#pragma once

// One document in one viewer window: what the mouse, the keys and the commands act on.

#include <optional>
#include <string>

#include "selection.h"
#include "viewport.h"

namespace tamrel::veltxt {

class TextView {
public:
    TextView(HWND viewer, TxtVIEWREC& record)
        : window(viewer), lines(viewer, record), viewport(viewer, lines) {}

    /// Null once the document has been unloaded, which may happen behind any dialog.
    VWRFILEINFO* fileInfo() const { return lines.record() ? lines.record()->fileInfo : nullptr; }
    bool hasViewFlag(std::uint32_t flag) const { return fileInfo() && (fileInfo()->allViewFlags() & flag); }
    /// From the window's coordinates to the page's.
    Point onPage(Point inWindow) const { return {inWindow.x - viewport.origin(), inWindow.y}; }

    // ---- The selection ----

    const Selection& selection() const { return selection_; }
    /// Tells the host only when this ends a selection; announceSelection tells it of a finished one.
    void select(const Selection& selection);
    void announceSelection() const;
    void selectAll();
    /// The lines before and behind this one that belong to its paragraph, and itself.
    TextRange paragraphAround(TextPosition position);

    std::optional<ObjectIndex> selectedPicture() const { return selectedPicture_; }
    void selectPicture(std::optional<ObjectIndex> picture);

    // ---- The caret. Scrolling leaves it in the window, on whichever line comes there. ----

    /// Null when no line is shown.
    const PlacedLine* caretLine() { return viewport.page().lineNear(caret_.y); }
    int caretX() const { return caret_.x; }
    Spot caretSpot();
    /// Does not scroll; the caret goes to the top line when that line is not in view.
    void moveCaret(TextPosition line, int x);
    /// Shows the caret in its place if the window has the focus and caret mode is on, else takes it away.
    void updateCaret();
    void dropCaret();

    // ---- The host's status window ----

    void showStatus(std::string_view text);
    void setDocumentStatus(std::string_view text) { documentStatus_ = text; }
    /// Unselects the picture and shows the document's own status text again.
    void resetStatus();

    const HWND window;
    LineSource lines;
    Viewport viewport;
    bool caretMode = true;  ///< Without it nothing is selected, and the keys only scroll.
    bool columnMode = false;

private:
    void notifyHost(bool hasSelection) const;

    Selection selection_;
    std::optional<ObjectIndex> selectedPicture_;
    Point caret_{0, kTopMargin};  ///< On the page.
    int caretHeight_ = 0;         ///< 0 while this window has no caret.
    std::string documentStatus_;
    std::string shownStatus_;
};

}  // namespace tamrel::veltxt
