#pragma once

#include <optional>

#include "draglib/draglib.h"
#include "packet.h"
#include "window/window.h"

namespace tamrel::draglib {

// One drag, as the hidden window that has the mouse meanwhile.
//
// Any message to a target and any call of the source may abort the drag. The object outlives that, and from
// then on `ask` and `tellSource` reach nobody, so the step in hand runs out harmlessly.
class Drag : private Window {
public:
    // The program's one drag; null when none runs.
    static Drag* running();

    Drag(HWND source, HPACKET packet, DragSourceProc callback);

    // Runs to the end, and answers whether there was a drop. Nothing when it cannot start.
    std::optional<bool> run();

    // Both answer whether the drag was in a state for it.
    bool abort();
    bool acknowledge();

    std::uint32_t renderItem(HPACKET packet, const DragItemRequest& request) const;

private:
    enum class Phase { kTracking, kDropping, kAwaitingTarget, kEnded };

    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool onKey(const MSG& key) const;
    bool onMouse(const MSG& mouse) const;
    void stopTracking();
    void end();

    void track(Point screenPoint);
    void findTarget(HWND window, std::uint32_t object);
    void reconsiderMode();
    void announce(DropStatus status, DragEvent event);
    void leave();
    void showCursor(std::uint32_t code);
    std::vector<HWND> framesAt(Point screenPoint);

    void drop(Point screenPoint);
    bool dropOnProtocolTarget();
    bool dropOnFilesTarget();

    void publishState() const;
    std::uint32_t objectUnderPointer(HWND window);
    std::uint32_t ask(HWND window, const char* message, WPARAM wParam, LPARAM lParam);
    std::uint32_t tellSource(DragEvent event, LPARAM parameter = 0);
    void tellSourceWhere(DragEvent event);

    const HPACKET packet_;
    const DragSourceProc callback_;
    const bool carriesPaths_;
    DragState state_;
    Phase phase_ = Phase::kTracking;
    bool accepted_ = false;
    bool answered_ = false;  // the target speaks the protocol
    bool dropped_ = false;
    HCURSOR cursorBefore_ = 0;
    std::optional<InputHook> keyboardHook_;
    std::optional<InputHook> mouseHook_;
};

}  // namespace tamrel::draglib
