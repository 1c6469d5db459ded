// A file's whole way to the screen: the engine, compound files, the parser, and the display's layout and
// painting.

#include "base/file.h"
#include "compound/storage.h"
#include "testing/fixtures.h"
#include "testing/fuzz.h"
#include "testing/test_site.h"
#include "viewer/plugin.h"
#include "viewer/viewer.h"

namespace tamrel {

using namespace veldoc;

// The third seed puts its document inside a compound file, so mutation also starts from input that
// has a storage layer around the text.
std::vector<Bytes> fuzzSeeds() {
    return {sampleDocument(DOCTYPE_WINWORD2), sampleDocument(DOCTYPE_WORDPERFECT),
            compound::build({{"WordDocument", sampleDocument(DOCTYPE_WINWORD6)}})};
}

// The host window is static and serves every input, while the viewer is created and destroyed for
// each.
void fuzzOne(ByteView input) {
    constexpr char kPath[] = "C:\\FUZZ.DOC";
    static const HWND host = CreateWindow({.rect = {0, 0, 200, 150}});
    must(writeFile(kPath, input));
    HWND viewer = 0;
    VWRCREATE(host, &viewer, 0, 0, 0, 200, 150);
    SendMessage(viewer, VWM_VIEWFILE, GlobalAddAtom(kPath));
    SendMessage(viewer, VWM_SELECTALL);
    for (const WPARAM code : {SB_PAGEDOWN, SB_BOTTOM, SB_PAGEUP}) {
        // Painting before each scroll makes every position get drawn, not just the last.
        UpdateWindow(viewer);
        SendMessage(viewer, WM_VSCROLL, code);
    }
    SendMessage(viewer, VWM_COPY);
    for (const int key : {VK_END, VK_DOWN, VK_LEFT, VK_RETURN}) SendMessage(viewer, WM_KEYDOWN, key);
    // Messages still queued are handled while the viewer exists.
    PumpMessages();
    DestroyWindow(viewer);
}

}  // namespace tamrel
