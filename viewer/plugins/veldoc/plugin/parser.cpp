/*
 * Loads a document, has its lines generated or streamed on request, and frees it again; between
 * messages its state hangs on the viewing record. load() detects the type, runs the reader,
 * measures the font and hands the finished WordFILEINFO to the record. generate() and stream()
 * open the file anew each time and pass it to that document's generator. Failures of all three end
 * in succeeded(), which tells the user.
 */
#include "plugin/parser.h"

#include <memory>
#include <new>
#include <optional>

#include "layout/generator.h"
#include "plugin/document_file.h"
#include "plugin/engine_services.h"
#include "readers/readers.h"
#include "viewer/messages.h"
#include "viewer/ole.h"
#include "viewer/report.h"
#include "viewer/settings.h"
#include "window/messages.h"
#include "window/window.h"

namespace tamrel {

/// A loaded document. It holds the two blocks that the display reads, so the three come and go together.
struct WordFILEINFO {
    char name[24] = "WordFILEINFO";
    veldoc::Document document;
    TxtGENBUFINFO info;
    WordGENTXTBUF buffer;
    // Declared last, so it is destroyed before the document and the blocks it was built on.
    std::optional<veldoc::Generator> generator;
};

namespace veldoc {
namespace {

Font builtInFont(std::int16_t height, std::uint8_t pitch) {
    Font font{.height = height, .weight = FW_NORMAL, .outPrecision = 1, .clipPrecision = 2, .quality = 1};
    font.pitchAndFamily = pitch;
    font.setFace("System");
    return font;
}

// Lines are fitted to the screen and not the window: 1920 pixels less two scroll bars of 17 give
// 1886, whatever the window's size.
LayoutMetrics measureScreen(const Font& baseFont) {
    constexpr int kCaptionHeight = 20;
    return {.widths = baseFont.charWidths(),
            .baseLineHeight = baseFont.metrics().height,
            .lineWidth = GetSystemMetrics(SM_CXSCREEN) - 2 * GetSystemMetrics(SM_CXVSCROLL),
            .screenHeight = GetSystemMetrics(SM_CYSCREEN) - kCaptionHeight};
}

// Text positions in the file count from the start of what was opened, so every later step has to
// open by the type the document was loaded with.
DocumentFile openText(VWRFILEINFO& file, DocumentType type) {
    return {&file.streamBlock, file.path, type == DOCTYPE_WINWORD6 ? kWordStream : nullptr, &file.openResult};
}

/// How much memory a step takes is up to the document.
template <typename Step>
Status unlessOutOfMemory(Step step) {
    // Only a lack of memory becomes a Status; other exceptions pass through. What the step had
    // built so far is freed by its owners as the stack unwinds.
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return Error::kOutOfMemory;
    }
}

}  // namespace

ViewerStatus viewerStatusOf(const Status& status) {
    switch (status.error()) {
    case Error::kNone: return viewer::kOk;
    case Error::kFileNotFound: return viewer::kFileNotFound;
    case Error::kOutOfMemory: return viewer::kOutOfMemory;
    case kOpenFailure: return viewer::kCannotOpenFile;
    case kSeekFailure: return viewer::kCannotAccessFile;
    // An error without a case of its own, such as kReadFailure, is told as a file that cannot be
    // read.
    default: return viewer::kCannotReadFile;
    }
}

bool Parser::load() {
    // The old document goes first, so a failed read leaves the record empty and not with stale
    // blocks.
    release();
    VWREXTENDEDSERVICES(window_, kServiceBeginWork, 0, nullptr);
    return succeeded(unlessOutOfMemory([&] { return readDocument(); }));
}

Status Parser::readDocument() {
    VWRFILEINFO& file = *record_.fileInfo;
    TAMREL_ASSIGN(const DocumentType type, detectFile(&file.streamBlock, file.path, file.openResult));
    DocumentFile source = openText(file, type);
    TAMREL_TRY(source.status());

    // Owned here until the last step, so an early return frees it and the record never sees half a
    // document.
    auto loaded = std::make_unique<WordFILEINFO>();
    EngineServices services(window_, file);
    TAMREL_TRY(OpenDocumentReader(source, type, services, loaded->document));
    // A document of plain text with embedded objects is formatted too, or its objects would not be drawn.
    if (hasFormats(type) || !loaded->document.objects.empty())
        file.addViewFlags(kViewFormatted);
    else
        file.removeViewFlags(kViewFormatted);

    // The font has to be in place before the generator is made, as the widths are measured from
    // it.
    loaded->buffer.baseFont = chooseBaseFont();
    loaded->generator.emplace(loaded->document, measureScreen(loaded->buffer.baseFont), loaded->info,
                              loaded->buffer);
    record_.bufferInfo = &loaded->info;
    record_.buffer = &loaded->buffer;
    record_.document = loaded.release();
    return {};
}

Font Parser::chooseBaseFont() const {
    const VWRFILEINFO& file = *record_.fileInfo;
    if (record_.userFont) return *record_.userFont;
    if (file.fileFlags & kViewFixedSystemFont) return builtInFont(-11, FIXED_PITCH);
    if (file.fileFlags & kViewVariableSystemFont) return builtInFont(-12, VARIABLE_PITCH);
    const Font stored = viewer::storedSettings().text.font;
    // A height of 0 stands for no stored font, and the file's own is taken.
    return stored.height != 0 ? stored : file.font;
}

bool Parser::generate(LineRequest request, TextPosition position) {
    const auto attempt = [&] {
        return succeeded(unlessOutOfMemory([&] { return generateOnce(request, position); }));
    };
    // The first attempt and what follows it each report their own failure, so a file that has
    // become unreadable gives two messages. After a failed load there is no document, and later
    // requests succeed without doing anything.
    return !record_.document || attempt() || (load() && attempt());
}

Status Parser::generateOnce(LineRequest request, TextPosition position) {
    DocumentFile source = openText(*record_.fileInfo, record_.document->document.type);
    TAMREL_TRY(source.status());
    // Read from the flags at each request, so a change takes effect without a new load.
    const bool oemText = record_.fileInfo->fileFlags & kViewOemText;
    return record_.document->generator->generate(source, request, position, oemText);
}

bool Parser::stream(TextStream& stream) {
    if (!record_.document) return true;
    // Set before the attempt, so that the caller can tell a document that was tried from a record
    // without one, where the answer is true but this field is left alone.
    stream.streamed = true;
    return succeeded(unlessOutOfMemory([&] { return streamOnce(stream); }));
}

Status Parser::streamOnce(TextStream& stream) {
    DocumentFile source = openText(*record_.fileInfo, record_.document->document.type);
    TAMREL_TRY(source.status());
    const bool oemText = record_.fileInfo->fileFlags & kViewOemText;
    return record_.document->generator->stream(source, stream, oemText);
}

void Parser::release() {
    // Taken off the record first, so a second call finds nothing to free. The document itself
    // lives until the end of this method, after its objects have been seen to.
    const std::unique_ptr<WordFILEINFO> loaded(std::exchange(record_.document, nullptr));
    record_.bufferInfo = nullptr;
    record_.buffer = nullptr;
    if (!loaded) return;
    for (const TextObject& object : loaded->document.objects) {
        // The window may have been closed already. The message is posted, so nothing here waits
        // for the window to go.
        if (IsWindow(object.window)) PostMessage(object.window, WM_CLOSE);
        if (!object.temporaryFile.empty()) VWRFILEDELETE(nullptr, object.temporaryFile.c_str());
    }
}

std::uint16_t Parser::capabilities() const {
    if (!record_.document) return 0;
    return kCapTextLike | (isPlainText(record_.document->document.type) ? kCapOemText : 0);
}

bool Parser::succeeded(const Status& status) const {
    if (status.ok()) return true;
    // The message box lets other messages in, and the display must not use the blocks meanwhile.
    const HWND viewerWindow = GetParent(window_);
    const LPARAM ready = RemoveProp(viewerWindow, kTextReadyProperty);
    viewer::report(window_, viewerStatusOf(status), {record_.fileInfo->name});
    if (ready != 0) SetProp(viewerWindow, kTextReadyProperty, ready);
    return false;
}

}  // namespace veldoc
}  // namespace tamrel
