#include "base/scope_exit.h"
#include "drag.h"

namespace tamrel {
namespace {

using draglib::Drag;

std::optional<MSG> peek(PeekMode mode, HWND window, UINT message) {
    const std::optional<MSG> found = PeekMessage(mode, {window, message, message});
    return found && found->message == message ? found : std::nullopt;
}

}  // namespace

int DRAGLIBDETECT(HWND window, LPARAM point) {
    if (!IsWindow(window)) return 0;
    const Point pressed = ClientToScreen(window, pointFromParam(point));
    const Rect near = Rect::at(pressed.x, pressed.y, 0, 0)
                          .inflated(2 * GetSystemMetrics(SM_CXDOUBLECLK), 2 * GetSystemMetrics(SM_CYDOUBLECLK));
    SetCapture(window);
    const ScopeExit release([] { ReleaseCapture(); });

    while (GetCapture() == window && !peek(PM_NOREMOVE, window, WM_LBUTTONUP) && !peek(PM_NOREMOVE, 0, WM_QUIT)) {
        if (const std::optional<MSG> move = peek(PM_REMOVE, window, WM_MOUSEMOVE)) {
            if (!near.contains(move->pt)) return 1;
        } else if (const std::optional<MSG> paint = peek(PM_REMOVE, 0, WM_PAINT)) {
            DispatchMessage(*paint);
        } else {
            WaitMessage();
        }
    }
    return 0;
}

int DRAGLIBSTART(HWND source, HPACKET packet, DragSourceProc callback) {
    if (Drag::running() || !IsWindow(source) || !draglib::Packet::find(packet) || !callback || !IsKeyDown(VK_LBUTTON))
        return -1;
    const std::optional<bool> dropped = Drag(source, packet, callback).run();
    if (!dropped) return -1;
    DDPACKETDESTROY(packet);
    return *dropped ? 0 : -1;
}

int DRAGLIBABORT() { return Drag::running() && Drag::running()->abort() ? 0 : -1; }

int DRAGLIBACK() { return Drag::running() && Drag::running()->acknowledge() ? 0 : -1; }

int ISDRAGGING() { return Drag::running() ? 1 : 0; }

}  // namespace tamrel
