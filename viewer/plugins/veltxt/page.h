#pragma once

// The lines and figures that the window shows. x counts from the lines' origin, y from the window's top.

#include <memory>
#include <optional>
#include <vector>

#include "line_source.h"

namespace tamrel::veltxt {

constexpr int kTopMargin = 2;

struct PlacedLine {
    std::shared_ptr<const LineLayout> layout;
    int top = 0;              ///< Of its text.
    int outerBottom = 0;      ///< With the space after it; the next line's box begins here.
    std::optional<int> rule;  ///< Where the page break before it is drawn.

    int bottom() const { return top + layout->height; }
    const LineLayout* operator->() const { return layout.get(); }
};

struct PlacedObject {
    ObjectIndex object = 0;
    Rect box;
    bool isPicture = true;
};

struct Page {
    Page() = default;
    /// From the line that holds `top`, down to `windowHeight`. Empty when the parser has failed.
    Page(LineSource& source, TextPosition top, int windowHeight);

    /// The line whose box holds y; null below the last.
    const PlacedLine* lineAt(int y) const;
    const PlacedLine* lineOf(TextPosition position) const;
    /// The last line of which at least half is seen, or any of a table row; else the first.
    const PlacedLine* lastVisible() const;
    /// As lineAt, but lastVisible for what lies below that.
    const PlacedLine* lineNear(int y) const;
    /// A picture, or a text that stands for an object.
    std::optional<PlacedObject> objectAt(Point point) const;

    std::vector<PlacedLine> lines;
    std::vector<PlacedObject> figures;
    int height = 0;
    int widest = 0;
    bool showsEnd = false;  ///< The last line is the document's closing line.
};

}  // namespace tamrel::veltxt
