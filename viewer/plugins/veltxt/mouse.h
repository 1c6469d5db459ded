#pragma once

// Selecting with the mouse. Points are in the window's coordinates.

#include <optional>

#include "text_view.h"

namespace tamrel::veltxt {

class Mouse {
public:
    explicit Mouse(TextView& view) : view_(view) {}

    /// WM_MOUSEMOVE to WM_LBUTTONDBLCLK, and the right button's release.
    void onMessage(UINT message, Point point);
    /// The click that brings the focus is not meant for the text.
    void ignoreNextClick(bool ignore) { ignoresClick_ = ignore; }
    /// Lets go of the mouse, whose button's release would not come to us. What has been selected stays.
    void cancel();
    bool isInMargin() const { return inMargin_; }

    /// The frame of a column selection that is being dragged, or has just been let go. Empty for none.
    const Rect& band() const { return band_; }
    /// On WM_TIMER: lets that frame close up.
    void shrinkBand();

private:
    struct Drag {
        Spot anchor;
        Point start;
        bool column = false;
        bool wholeLines = false;
        bool moved = false;
    };

    void press(Point point);
    void move(Point point);
    void release(Point point);
    void scrollToward(Point point);
    void dragStream(Point point);
    void dragColumn(Point point);
    Spot spotAt(const PlacedLine& line, Point point) const;
    void setBand(const Rect& band);

    TextView& view_;
    bool ignoresClick_ = false;
    bool inMargin_ = false;
    std::optional<Drag> drag_;
    Rect band_;
};

/// Selects the picture or the archive's member at a point of the page, and describes it in the status window.
/// Answers whether there is one.
bool pointAtObject(TextView& view, Point point);

/// What a double click at a point of the page does: opens an object or member, or selects a word or
/// paragraph.
void activate(TextView& view, Point point, bool wholeParagraph);

}  // namespace tamrel::veltxt
