#include "base/scope_exit.h"
#include "drag.h"

namespace tamrel {

using draglib::Drag;

int DRAGLIBDETECT(HWND window, LPARAM point) {
    if (!IsWindow(window)) return 0;
    const Point pressed = ClientToScreen(window, pointFromParam(point));
    const Rect near =
        Rect::at(pressed.x, pressed.y, 0, 0)
            .inflated(2 * GetSystemMetrics(SM_CXDOUBLECLK), 2 * GetSystemMetrics(SM_CYDOUBLECLK));
    SetCapture(window);
    const ScopeExit release([] { ReleaseCapture(); });

    while (GetCapture() == window) {
        if (const auto paint = PeekMessage(PM_NOREMOVE, {0, WM_PAINT, WM_PAINT});
            paint && paint->message == WM_PAINT) {
            DispatchMessage(*paint);
            continue;
        }
        // Any look at the queue lets input in, so the last one before sleeping must see both kinds.
        const MessageFilter mouse{window, WM_MOUSEMOVE, WM_LBUTTONUP};
        const std::optional<MSG> next = PeekMessage(PM_NOREMOVE, mouse);
        if (!next) {
            WaitMessage();
            continue;
        }
        // This also finds WM_QUIT, which stays queued like the release.
        if (PeekMessage(PM_NOREMOVE, {window, WM_LBUTTONUP, WM_LBUTTONUP})) return 0;
        PeekMessage(PM_REMOVE, mouse);
        if (!near.contains(next->pt)) return 1;
    }
    return 0;
}

int DRAGLIBSTART(HWND source, HPACKET packet, DragSourceProc callback) {
    if (Drag::running() || !IsWindow(source) || !draglib::Packet::find(packet) || !callback ||
        !IsKeyDown(VK_LBUTTON))
        return -1;
    const std::optional<bool> dropped = Drag(source, packet, callback).run();
    if (!dropped) return -1;
    DDPACKETDESTROY(packet);
    return *dropped ? 0 : -1;
}

int DRAGLIBABORT() {
    return Drag::running() && Drag::running()->abort() ? 0 : -1;
}

int DRAGLIBACK() {
    return Drag::running() && Drag::running()->acknowledge() ? 0 : -1;
}

int ISDRAGGING() {
    return Drag::running() ? 1 : 0;
}

}  // namespace tamrel
