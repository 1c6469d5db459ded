#pragma once

// The document as a sequence of lines. The parser holds only a few screens of them, and is asked for more
// as they are needed.

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "line_layout.h"
#include "viewer/file_info.h"

namespace tamrel::veltxt {

/// A picture that stands beside the text, anchored to a line.
struct Figure {
    TextPosition anchor = 0;
    ObjectIndex object = 0;
    Rect box;  ///< From the origin and the top of that line.
};

/// A pointer to a line is valid only until the next call that may make a request: keep positions instead.
/// Every call answers null once the parser has failed.
class LineSource {
public:
    LineSource(HWND viewer, TxtVIEWREC& record) : viewer_(viewer), record_(&record) {}

    /// The document is being unloaded.
    void detach() { record_ = nullptr; }
    /// Null once detached.
    TxtVIEWREC* record() const { return record_; }
    bool isReady() const;
    /// The parser is at work, and may be showing a message over our window.
    bool isRequesting() const { return requesting_; }
    /// While it is, nothing can be drawn: has the window painted once the request is over.
    void postponePaint();

    bool isDraft() const { return draft_; }
    void setDraft(bool draft);

    /// Has the lines around a position generated anew.
    void request(LineRequest kind, TextPosition position);
    /// Has the parser hand over a slice of its lines, and leave those that it holds as they are. False when
    /// it has failed, or streams no text (then `stream.streamed` stays false).
    bool stream(TextStream& stream);
    /// The lines that the parser holds now.
    const WordGENTXTBUF* held() const;
    TextPosition length() const;

    /// The line that holds a position, or the closing line for one behind the end.
    const TextLine* at(TextPosition position, LineRequest kind = LineRequest::kFollowing);
    /// Null at the document's ends, and when a request brings no progress.
    const TextLine* after(const TextLine& line, LineRequest kind = LineRequest::kFollowing);
    const TextLine* before(const TextLine& line, LineRequest kind = LineRequest::kPreceding);
    bool isClosing(const TextLine& line) const;

    /// Of a line that is held; each is measured once.
    std::shared_ptr<const LineLayout> layoutOf(const TextLine& line);
    /// Those of the lines that are held, in the order of their anchors.
    std::vector<Figure> figures();
    TextObject* object(ObjectIndex index) const;

private:
    const TextLine* findHeld(TextPosition position) const;
    std::optional<ObjectIndex> indexOf(const TextObject* object);

    HWND viewer_;
    TxtVIEWREC* record_;
    bool requesting_ = false;
    bool paintPostponed_ = false;
    bool draft_ = false;
    std::unordered_map<const TextLine*, std::shared_ptr<const LineLayout>> layouts_;
    std::unordered_map<const TextObject*, ObjectIndex> objectIndexes_;
};

}  // namespace tamrel::veltxt
