// The clipboard's text in UTF-8, for text that one code page cannot hold.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include "window/input.h"
#include "window/qt_bridge.h"

namespace tamrel {
namespace {

constexpr const char* kPlainText = "text/plain";

/// The host's line ends are LF; ours are CR LF.
QByteArray withHostLineEnds(std::string_view utf8) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(utf8.size()));
    for (std::size_t at = 0; at < utf8.size(); ++at)
        if (!(utf8[at] == '\r' && at + 1 < utf8.size() && utf8[at + 1] == '\n')) bytes += utf8[at];
    return bytes;
}

std::string withOurLineEnds(const QByteArray& bytes) {
    std::string utf8;
    utf8.reserve(static_cast<std::size_t>(bytes.size() + bytes.count('\n')));
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\n' && (at == 0 || bytes[at - 1] != '\r')) utf8 += '\r';
        utf8 += bytes[at];
    }
    return utf8;
}

}  // namespace

void SetClipboardUnicodeText(std::string_view utf8) {
    ensureApplication();
    auto* const data = new QMimeData;
    data->setData(kPlainText, withHostLineEnds(utf8));
    QApplication::clipboard()->setMimeData(data);
}

std::string GetClipboardUnicodeText() {
    ensureApplication();
    const QMimeData* const data = QApplication::clipboard()->mimeData();
    if (data == nullptr) return {};
    QByteArray utf8 = data->data(kPlainText);
    if (utf8.isEmpty() && data->hasText()) utf8 = data->text().toUtf8();
    return withOurLineEnds(utf8);
}

}  // namespace tamrel
