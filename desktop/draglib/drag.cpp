#include "drag.h"

#include <utility>

#include "file_items.h"
#include "window/drop_files.h"

namespace tamrel::draglib {
namespace {

// Messages of the server window.
constexpr UINT kRenderItem = WM_USER + 1;
constexpr UINT kAbort = WM_USER + 2;
constexpr UINT kReconsiderMode = WM_USER + 3;

constexpr auto kRefused = static_cast<std::uint32_t>(kDropRefused);
constexpr std::uint32_t kFirstCursorHandle = 32;

Drag* runningDrag = nullptr;

bool isOutsideClient(HWND window, Point screenPoint) {
    return SendMessage(window, WM_NCHITTEST, 0, pointParam(screenPoint)) != HTCLIENT;
}

}  // namespace

Drag* Drag::running() {
    return runningDrag;
}

Drag::Drag(HWND source, HPACKET packet, DragSourceProc callback)
    : packet_(packet), callback_(callback), carriesPaths_(carriesPaths(packet)), state_{.source = source} {}

std::optional<bool> Drag::run() {
    if (!create({.text = "DragLibServer", .rect = {0, 0, 1, 1}})) return {};
    keyboardHook_.emplace(WH_KEYBOARD, [this](const MSG& key) { return onKey(key); });
    mouseHook_.emplace(WH_MOUSE, [this](const MSG& mouse) { return onMouse(mouse); });
    cursorBefore_ = GetCursor();
    runningDrag = this;

    SetCapture(handle());
    tellSource(kDragStarted);
    state_.mode = tellSource(kDragDropMode, state_.mode);
    showCursor(tellSource(kDragCursor));
    PumpMessagesUntil([this] { return phase_ == Phase::kEnded || !handle(); });
    end();
    callback_(kDragEnded, state_.source, packet_, 0);
    return dropped_;
}

bool Drag::abort() {
    if (phase_ == Phase::kAwaitingTarget) return false;
    end();
    return true;
}

bool Drag::acknowledge() {
    if (phase_ != Phase::kAwaitingTarget) return false;
    phase_ = Phase::kDropping;
    return true;
}

std::uint32_t Drag::renderItem(HPACKET packet, const DragItemRequest& request) const {
    return static_cast<std::uint32_t>(SendMessage(handle(), kRenderItem, packet, toParam(&request)));
}

// The mouse is let go at the drop already, since a target may ask the user something before it acknowledges.
void Drag::stopTracking() {
    if (phase_ != Phase::kTracking) return;
    phase_ = Phase::kDropping;
    keyboardHook_.reset();
    mouseHook_.reset();
    SetCursor(cursorBefore_);
    if (GetCapture() == handle()) ReleaseCapture();
}

void Drag::end() {
    if (phase_ == Phase::kEnded) return;
    stopTracking();
    phase_ = Phase::kEnded;
    runningDrag = nullptr;
    destroy();
}

// ---- Input ----

LRESULT Drag::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRenderItem) return wParam == packet_ ? tellSource(kDragRenderItem, lParam) : 0;
    if (message == kAbort) return abort() ? 0 : -1;
    if (phase_ != Phase::kTracking) return Window::onMessage(message, wParam, lParam);

    const auto point = [&] { return ClientToScreen(handle(), pointFromParam(lParam)); };
    switch (message) {
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) != 0) track(point());
        return 0;
    case WM_LBUTTONUP: drop(point()); return 0;
    case WM_RBUTTONDOWN:
        for (const HWND frame : framesAt(point())) BringWindowToTop(frame);
        return 0;
    case WM_RBUTTONDBLCLK:
        if (const std::vector<HWND> frames = framesAt(point()); !frames.empty())
            SendWindowToBottom(frames[0]);
        return 0;
    case kReconsiderMode: reconsiderMode(); return 0;
    default: return Window::onMessage(message, wParam, lParam);
    }
}

// The hooks also notice a release of the button that the server window never saw.
bool Drag::onKey(const MSG& key) const {
    const bool held = IsKeyDown(VK_LBUTTON);
    const bool repeats = (key.lParam & (kKeyRepeated | kKeyReleased)) == kKeyRepeated;
    if (!held || key.wParam == VK_ESCAPE)
        PostMessage(handle(), kAbort);
    else if (!repeats)
        PostMessage(handle(), kReconsiderMode);
    return held;
}

bool Drag::onMouse(const MSG& mouse) const {
    if (mouse.message == WM_LBUTTONDOWN || mouse.message == WM_LBUTTONDBLCLK ||
        (mouse.message == WM_MOUSEMOVE && !IsKeyDown(VK_LBUTTON)))
        PostMessage(handle(), kAbort);
    return false;
}

// The windows there that the right button raises and lowers, innermost first.
std::vector<HWND> Drag::framesAt(Point screenPoint) {
    std::vector<HWND> frames;
    for (HWND window = WindowFromPoint(screenPoint); window != 0; window = GetParent(window))
        if ((GetWindowStyle(window) & WS_CAPTION) == WS_CAPTION ||
            ask(window, kDropActivateMessage, 0, 0) != 0)
            frames.push_back(window);
    return frames;
}

// ---- Following the pointer ----

void Drag::track(Point screenPoint) {
    state_.point = screenPoint;
    const HWND window = WindowFromPoint(screenPoint);
    if (window == 0) {
        leave();
        return showCursor(kDropAskParent);
    }

    const bool sameWindow = window == state_.underPointer;
    const HWND asked = sameWindow && IsWindow(state_.target) ? state_.target : window;
    const std::uint32_t object = objectUnderPointer(asked);
    if (sameWindow && object == state_.object) return announce(kDropMovesOver, kDragOverTarget);

    leave();
    findTarget(window, asked == window ? object : objectUnderPointer(window));
    announce(kDropEntered, kDragEnteredTarget);
}

// Asks the window under the pointer and then its parents, until one answers or takes files.
void Drag::findTarget(HWND window, std::uint32_t object) {
    state_.underPointer = state_.target = window;
    state_.object = object;
    std::uint32_t answer = kDropAskParent;
    while (window != 0) {
        answer = ask(window, kDropQueryDropMessage, packet_, object);
        answered_ = answer != kDropAskParent;
        if (!answered_ && carriesPaths_ && (GetWindowExStyle(window) & WS_EX_ACCEPTFILES) != 0)
            answer = kDropWithSourceCursor;
        if (answer != kDropAskParent) {
            accepted_ = answer != kRefused;
            state_.target = window;
            state_.object = object;
            break;
        }
        window = GetParent(window);
        object = objectUnderPointer(window);
    }
    showCursor(answer);
}

void Drag::reconsiderMode() {
    if (!IsKeyDown(VK_LBUTTON)) return;
    const std::uint32_t mode = tellSource(kDragDropMode, state_.mode);
    if (mode == std::exchange(state_.mode, mode)) return;
    leave();
    track(GetMessagePos());
}

void Drag::announce(DropStatus status, DragEvent event) {
    if (!accepted_ || !answered_ || !IsWindow(state_.target)) return;
    ask(state_.target, kDropStatusMessage, status, state_.object);
    tellSourceWhere(event);
}

void Drag::leave() {
    announce(kDropLeft, kDragLeftTarget);
    state_.underPointer = state_.target = 0;
    state_.object = 0;
    accepted_ = answered_ = false;
}

// Cursors belong to the desktop, the source or the target, so none is ever destroyed here.
void Drag::showCursor(std::uint32_t code) {
    auto cursor = static_cast<HCURSOR>(code);
    if (code == kDropAskParent || code == kRefused)
        cursor = IDC_NO;
    else if (code == kDropWithIconCursor)
        cursor = IDC_ICON;
    else if (code == kDropWithCrossCursor)
        cursor = IDC_CROSS;
    else if (code < kFirstCursorHandle)
        cursor = static_cast<HCURSOR>(tellSource(kDragCursor));
    if (phase_ == Phase::kTracking) SetCursor(cursor);
}

// ---- Dropping ----

void Drag::drop(Point screenPoint) {
    stopTracking();
    state_.point = screenPoint;
    if (accepted_ && IsWindow(state_.target)) {
        tellSourceWhere(kDragDropping);
        if (phase_ == Phase::kEnded) return;
        dropped_ = answered_ ? dropOnProtocolTarget() : dropOnFilesTarget();
    }
    if (!dropped_) tellSourceWhere(kDragNotDropped);
    leave();
    end();
}

bool Drag::dropOnProtocolTarget() {
    if (!PostMessage(state_.target, RegisterWindowMessage(kDropMessage), packet_, state_.object))
        return false;
    phase_ = Phase::kAwaitingTarget;
    EnableWindow(state_.source, false);
    PumpMessagesUntil([this] { return phase_ != Phase::kAwaitingTarget || !IsWindow(state_.target); });
    EnableWindow(state_.source, true);
    acknowledge();
    return true;
}

bool Drag::dropOnFilesTarget() {
    const std::vector<std::string> paths = fetchPaths(packet_);
    const HDROP block = makeDropBlock(ScreenToClient(state_.target, state_.point),
                                      isOutsideClient(state_.target, state_.point), paths);
    if (block != 0 && phase_ != Phase::kEnded && PostMessage(state_.target, WM_DROPFILES, block)) return true;
    DragFinish(block);
    return false;
}

// ---- Talking to targets and the source ----

void Drag::publishState() const {
    if (Packet* packet = Packet::find(packet_)) packet->state = state_;
}

std::uint32_t Drag::objectUnderPointer(HWND window) {
    const Point point = state_.point;
    return ask(window, kDropQueryObjectMessage, isOutsideClient(window, point), toParam(&point));
}

std::uint32_t Drag::ask(HWND window, const char* message, WPARAM wParam, LPARAM lParam) {
    if (phase_ == Phase::kEnded) return 0;
    publishState();
    return static_cast<std::uint32_t>(SendMessage(window, RegisterWindowMessage(message), wParam, lParam));
}

std::uint32_t Drag::tellSource(DragEvent event, LPARAM parameter) {
    if (phase_ == Phase::kEnded) return 0;
    publishState();
    return static_cast<std::uint32_t>(callback_(event, state_.source, packet_, parameter));
}

void Drag::tellSourceWhere(DragEvent event) {
    const Point point = state_.point;
    tellSource(event, toParam(&point));
}

}  // namespace tamrel::draglib
