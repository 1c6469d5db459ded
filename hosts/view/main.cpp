// tamrel view: the frame around the viewer's windows.

#include <cstdio>
#include <cstdlib>

#include "base/drives.h"
#include "base/format.h"
#include "copy_text.h"
#include "frame.h"
#include "host/host.h"
#include "viewer/viewer.h"

namespace tamrel::view {
namespace {

Status printCopiedText(const std::string& path) {
    // Away from any display, the clipboard is our own and the user's stays as it is.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(variable);
    // Already in the host's encoding: the text may hold characters of several code pages.
    return copyText(path, [](std::string_view utf8) {
        return std::fwrite(utf8.data(), 1, utf8.size(), stdout) == utf8.size();
    });
}

Status showFile(const std::string& path) {
    if (!HasDisplay())
        return {Error::kNotSupported, "There is no display to show the file on. --copy prints its text."};
    const QuitOnTermination quitOnTermination;
    Frame frame;
    frame.open(path);
    for (MSG message; frame.handle() != 0 && GetMessage(message); VWRBACKGROUND(&message))
        DispatchMessage(message);
    return {};
}

Status run(const std::string& file, bool copy) {
    TAMREL_ASSIGN(const std::string path, pathFromArgument(file));
    return copy ? printCopiedText(path) : showFile(path);
}

}  // namespace
}  // namespace tamrel::view

int main(int argc, char** argv) {
    std::string file;
    bool copy = false;
    CLI::App app("Show a document, a text or a database.", "tamrel view");
    app.add_option("FILE", file, "The file to show")->required();
    app.add_flag("--copy", copy,
                 "Open no window; print what Select All and Copy give, as UTF-8 (of a database: its first "
                 "table with records)");
    return tamrel::runHost(app, argc, argv, [&] { return tamrel::view::run(file, copy); });
}
