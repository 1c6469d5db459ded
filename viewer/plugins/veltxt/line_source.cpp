/*
 * Gives access to the document's lines while holding just the stretch that the parser last
 * generated. A lookup tries the held lines and, if the position is not among them, asks the parser
 * for new ones, which may invalidate any line pointer obtained earlier. Layouts and object indexes
 * are cached by address, so a request empties both caches first. While the parser runs, further
 * requests are refused and a paint can be put off until it returns.
 */
#include "line_source.h"

#include <algorithm>
#include <utility>

#include "viewer/plugin.h"

namespace tamrel::veltxt {

bool LineSource::isReady() const {
    return record_ && record_->bufferInfo && record_->buffer && GetProp(viewer_, kTextReadyProperty) != 0;
}

void LineSource::setDraft(bool draft) {
    draft_ = draft;
    layouts_.clear();
}

void LineSource::request(LineRequest kind, TextPosition position) {
    // The parser can lead back here before it has returned; such a nested call does nothing.
    if (requesting_ || !isReady()) return;
    const WaitCursor busy;
    layouts_.clear();
    objectIndexes_.clear();
    requesting_ = true;
    record_->fileInfo->parserProc(viewer::parserWindowOf(viewer_), VWM_DATAREQUEST, static_cast<WPARAM>(kind),
                                  position);
    requesting_ = false;
    // A postponed paint is made up for now, and the flag is reset in the same step. The window is
    // also redrawn when the document is no longer ready.
    if (std::exchange(paintPostponed_, false) || !isReady()) InvalidateRect(viewer_);
}

bool LineSource::stream(TextStream& stream) {
    if (requesting_ || !isReady()) return false;
    requesting_ = true;
    const LRESULT answer =
        record_->fileInfo->parserProc(viewer::parserWindowOf(viewer_), VWM_STREAMTEXT, 0, toParam(&stream));
    requesting_ = false;
    if (std::exchange(paintPostponed_, false) || !isReady()) InvalidateRect(viewer_);
    return answer != 0 && stream.streamed;
}

void LineSource::postponePaint() {
    // Marking the window as valid stops the system from sending the same paint message over and
    // over in the meantime.
    ValidateRect(viewer_);
    paintPostponed_ = true;
}

const WordGENTXTBUF* LineSource::held() const {
    return isReady() && !record_->buffer->lines.empty() ? record_->buffer : nullptr;
}

TextPosition LineSource::length() const {
    return isReady() ? record_->bufferInfo->textLength : 0;
}

const TextLine* LineSource::findHeld(TextPosition position) const {
    const WordGENTXTBUF* buffer = held();
    if (!buffer || (position > buffer->lines.back().last && !buffer->reachedEnd)) return nullptr;
    // Finds the first line that starts after the position; the one before it is the answer. For
    // lines starting at 0, 40 and 90, position 50 finds 90 and so gives 40. Positions past the
    // last line count as held only at the document's end.
    const auto next = std::ranges::upper_bound(buffer->lines, position, {}, &TextLine::first);
    return next == buffer->lines.begin() ? nullptr : &*std::prev(next);
}

const TextLine* LineSource::at(TextPosition position, LineRequest kind) {
    if (const TextLine* line = findHeld(position)) return line;
    request(kind, position);
    const WordGENTXTBUF* buffer = held();
    // This is the line the parser names as its target, limited to the buffer, and need not contain
    // the position.
    return buffer ? &buffer->lines[std::min(buffer->targetLine, buffer->lines.size() - 1)] : nullptr;
}

// The line must be an element of the held buffer, as it is compared by address.
const TextLine* LineSource::after(const TextLine& line, LineRequest kind) {
    if (&line != &record_->buffer->lines.back()) return &line + 1;
    if (isClosing(line)) return nullptr;
    // Copied beforehand, because the request may rebuild the buffer that `line` lies in. Only a
    // line that ends later is accepted, so a walk through the document cannot stand still.
    const TextPosition last = line.last;
    const TextLine* next = at(last + 1, kind);
    return next && next->last > last ? next : nullptr;
}

const TextLine* LineSource::before(const TextLine& line, LineRequest kind) {
    if (&line != &record_->buffer->lines.front()) return &line - 1;
    const TextPosition first = line.first;
    const TextLine* previous = first > 0 ? at(first - 1, kind) : nullptr;
    return previous && previous->first < first ? previous : nullptr;
}

bool LineSource::isClosing(const TextLine& line) const {
    return record_->buffer->reachedEnd && &line == &record_->buffer->lines.back();
}

// Built on first use and kept until the next request or change of draft mode; a caller's shared
// pointer outlasts both. Lines are centred in two thirds of the screen's width, for example 1280
// of 1920.
std::shared_ptr<const LineLayout> LineSource::layoutOf(const TextLine& line) {
    std::shared_ptr<const LineLayout>& layout = layouts_[&line];
    if (!layout) {
        const LayoutStyle style{record_->buffer->baseFont, draft_, 2 * GetSystemMetrics(SM_CXSCREEN) / 3,
                                [this](const TextObject* object) { return indexOf(object); }};
        layout = std::make_shared<const LineLayout>(line, style);
    }
    return layout;
}

// Covers the held lines only. The stable sort leaves figures with the same anchor in the order of
// their runs.
std::vector<Figure> LineSource::figures() {
    std::vector<Figure> figures;
    if (draft_ || !held() || !(record_->bufferInfo->flags & kTextHasAnchoredObjects)) return figures;
    for (const TextLine& line : held()->lines) {
        for (const TextRun& run : line.runs) {
            const TextObject* picture = pictureOf(run);
            const std::optional<ObjectIndex> index = indexOf(picture);
            if (index && isAnchored(*picture)) figures.push_back({picture->anchor, *index, boxOf(*picture)});
        }
    }
    std::ranges::stable_sort(figures, {}, &Figure::anchor);
    return figures;
}

TextObject* LineSource::object(ObjectIndex index) const {
    std::deque<TextObject>* objects = isReady() ? record_->bufferInfo->objects : nullptr;
    return objects && index < objects->size() ? &(*objects)[index] : nullptr;
}

std::optional<ObjectIndex> LineSource::indexOf(const TextObject* wanted) {
    if (!wanted) return {};
    // The map's size is the index of the first object not yet entered, so each call resumes where
    // the last one stopped and picks up objects added since.
    while (const TextObject* next = object(objectIndexes_.size()))
        objectIndexes_.emplace(next, objectIndexes_.size());
    const auto found = objectIndexes_.find(wanted);
    return found != objectIndexes_.end() ? std::optional(found->second) : std::nullopt;
}

}  // namespace tamrel::veltxt
