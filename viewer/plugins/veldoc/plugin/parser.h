#pragma once

#include "base/status.h"
#include "viewer/errors.h"
#include "viewer/text_records.h"

namespace tamrel::veldoc {

/// The viewer's code for a failure of the readers.
ViewerStatus viewerStatusOf(const Status& status);

/// The parser's side of one viewer window, for the length of one message. All that lasts longer hangs on the
/// viewing record. Failures are reported to the user here.
class Parser {
public:
    Parser(HWND parserWindow, TxtVIEWREC& record) : window_(parserWindow), record_(record) {}

    /// Replaces the document that was loaded, if any. No part of a document survives a failure.
    [[nodiscard]] bool load();
    /// Does nothing without a document. A failure is retried once, with the document loaded anew.
    [[nodiscard]] bool generate(LineRequest request, TextPosition position);
    /// Does nothing without a document. A failure ends the stream.
    [[nodiscard]] bool stream(TextStream& stream);
    void release();
    std::uint16_t capabilities() const;

private:
    Status readDocument();
    Status generateOnce(LineRequest request, TextPosition position);
    Status streamOnce(TextStream& stream);
    Font chooseBaseFont() const;
    bool succeeded(const Status& status) const;

    HWND window_;
    TxtVIEWREC& record_;
};

}  // namespace tamrel::veldoc
