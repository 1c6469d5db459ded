// The clipboard's text in UTF-8, for text that one code page cannot hold.
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <algorithm>

#include "window/input.h"
#include "window/qt_bridge.h"

namespace tamrel {
namespace {

constexpr const char* kPlainText = "text/plain";

/// The host's line ends are LF; ours are CR LF. Copied a stretch at a time, for the text may be long.
QByteArray withHostLineEnds(std::string_view utf8) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(utf8.size()));
    for (std::size_t start = 0; start < utf8.size();) {
        std::size_t end = utf8.find("\r\n", start);
        end = end == std::string_view::npos ? utf8.size() : end;
        bytes.append(utf8.data() + start, static_cast<qsizetype>(end - start));
        start = end + 1;  // to the LF
    }
    return bytes;
}

std::string withOurLineEnds(const QByteArray& bytes) {
    const std::string_view host(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::string utf8;
    utf8.reserve(host.size() + static_cast<std::size_t>(std::ranges::count(host, '\n')));
    for (std::size_t start = 0; start < host.size();) {
        const std::size_t end = std::min(host.find('\n', start), host.size());
        utf8.append(host, start, end - start);
        if (end == host.size()) break;
        if (end == 0 || host[end - 1] != '\r') utf8 += '\r';
        utf8 += '\n';
        start = end + 1;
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

std::string WithClipboardLineEnds(std::string_view utf8) {
    return withOurLineEnds(withHostLineEnds(utf8));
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
