// The smallest parser. A file says which parsers accept it and which display shows it: "ab fake7.dsp".

#include "base/text.h"
#include "viewer/plugin.h"

namespace tamrel {

const VERREC* VWRPLUGINVERSION() {
    static constexpr VERREC kVersion = suiteVersion("PARSER");
    return &kVersion;
}

ViewerStatus VWRPRSCHKFORMAT(HWND, const char* path, std::int16_t* accepted, char* displayName) {
    viewer::ScopedFile file(viewer::takeStreamHolder(accepted, displayName), path);
    if (!file) return viewer::kFileNotFound;
    char head[64] = {};
    file.read(head, sizeof head);
    const std::vector<std::string> words = splitWords(fieldText(head));
    if (words.empty()) return viewer::kCannotReadFile;

    *accepted = words[0].find(PARSER_LETTER) != std::string::npos;
    if (words.size() > 1) storeTextCut({displayName, kPluginNameSize}, words[1]);
    return viewer::kOk;
}

LRESULT VWRPRSFILEPROC(HWND parser, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(parser, message, wParam, lParam);
}

}  // namespace tamrel
