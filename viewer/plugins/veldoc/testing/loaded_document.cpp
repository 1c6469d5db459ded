/*
 * Runs a document from memory through detection, its reader and the generator, as a test would
 * have it shown. The constructor does all but the lines; each request then refills the one shared
 * buffer and checks it, so returned lines hold good until the next request. The checks are
 * asserts, and text() walks the whole document through them.
 */
#include "testing/loaded_document.h"

#include <algorithm>
#include <cassert>

#include "testing/fixtures.h"

namespace tamrel::veldoc {

Result<std::size_t> MemorySource::read(std::uint32_t position, ByteSpan into) {
    const ByteView rest = bytesFrom(bytes_, position);
    // At the end of the bytes the read is short, and the smaller count tells the caller so.
    const std::size_t count = std::min(rest.size(), into.size());
    std::copy_n(rest.begin(), count, into.begin());
    bytesRead += count;
    return count;
}

void StubServices::loadStoredPicture(TextObject& object) {
    object.metafile = Metafile::fromBytes(metafileBytes());
}

void StubServices::convertGraphic(ByteView, TextObject& object) {
    loadStoredPicture(object);
}

LoadedDocument::LoadedDocument(Bytes bytes, std::optional<DocumentType> type) : source(std::move(bytes)) {
    if (!type) type = DetectDocumentFormat(*source.readUpTo(0, kHeaderSize));
    StubServices services;
    status = OpenDocumentReader(source, *type, services, document);
    LayoutMetrics metrics{.baseLineHeight = 15, .lineWidth = 60 * kCharacterWidth, .screenHeight = 150};
    metrics.widths.fill(kCharacterWidth);
    // Made even when the reader failed, so callers check `status` before they ask for lines.
    generator_.emplace(document, metrics, info, buffer);
}

const std::vector<TextLine>& LoadedDocument::request(LineRequest kind, TextPosition position) {
    const Status generated = generator_->generate(source, kind, position, oemText);
    assert(generated.ok() && !buffer.lines.empty());

    const TextLine& target = buffer.lines.at(buffer.targetLine);
    // A position behind the text, such as kLastCharacter, cannot lie in the target line and is
    // exempt.
    assert(position > info.textLength || (target.first <= position && position <= target.last));
    TextPosition next = buffer.first;
    for (const TextLine& line : buffer.lines) {
        assert(line.first == next && line.first <= line.last && line.last <= info.textLength);
        assert(!line.runs.empty());
        next = line.last + 1;
    }
    assert(!buffer.reachedEnd || buffer.last == document.pieces.textLength());
    return buffer.lines;
}

std::string LoadedDocument::text() {
    std::string all;
    for (TextPosition next = 0; next < info.textLength;) {
        request(LineRequest::kSearchForward, next);
        // The buffer may hold lines ahead of the target that were taken before. `reachedEnd`
        // counts as 1 and drops the closing line.
        for (std::size_t i = buffer.targetLine; i < buffer.lines.size() - buffer.reachedEnd; ++i)
            all += (buffer.lines[i].first == 0 ? "" : "|") + textOf(buffer.lines[i]);
        // Without progress here the loop would not end.
        assert(buffer.last >= next);
        next = buffer.last + 1;
    }
    return all;
}

std::string textOf(const TextLine& line) {
    std::string text;
    for (const TextRun& run : line.runs) text += run.text;
    return text;
}

void exerciseDocument(DocumentType type, ByteView bytes) {
    LoadedDocument loaded(toBytes(bytes), type);
    if (!loaded.status.ok()) return;
    // Taken from the length, so both settings get exercised while the same bytes give the same
    // run.
    loaded.oemText = bytes.size() % 2 != 0;
    loaded.text();
    loaded.request(LineRequest::kPreceding, kLastCharacter);
    loaded.request(LineRequest::kThumb, loaded.info.textLength / 2);
    loaded.request(LineRequest::kCopy, loaded.info.textLength / 3 * 2);
}

}  // namespace tamrel::veldoc
