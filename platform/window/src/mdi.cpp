// Documents in a frame.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>

#include "src/record.h"

namespace tamrel {
namespace window {
namespace {

constexpr const char* kMdiClientClass = "MDIClient";
constexpr int kCascadeSteps = 4;
constexpr QSize kSmallestDocument{320, 200};

// It keeps track of the active document itself, because Qt has none while the frame is hidden or inactive.
class MdiClient : public Control {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec& /*spec*/) override {
        area_ = new QMdiArea(parent);
        area_->setBackground(area_->palette().window().color().darker(112));
        area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
        area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QObject::connect(area_, &QMdiArea::subWindowActivated, [this](const QMdiSubWindow* frame) {
            // A document still under construction is skipped, because CreateMDIChild activates it
            // once it has been placed and shown.
            if (const RecordPtr document = findByWidget(frame); document && document->created)
                activate(document->handle);
        });
        return area_;
    }

    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM /*lParam*/) override {
        // A handle in wParam counts only if it is a direct child of this client; otherwise named
        // is 0. WM_MDIACTIVATE then falls back on survivor().
        const HWND named = GetParent(LOWORD(wParam)) == handle() ? LOWORD(wParam) : HWND{0};
        switch (message) {
        case WM_MDIGETACTIVE: return IsWindow(active_) ? active_ : 0;
        case WM_MDIACTIVATE: activate(named != 0 ? named : survivor()); break;
        case WM_MDIDESTROY: DestroyWindow(named); break;
        case WM_MDIRESTORE: ShowWindow(named, SW_RESTORE); break;
        case WM_MDINEXT: activate(next()); break;
        case WM_MDITILE: area_->tileSubWindows(); break;
        case WM_MDICASCADE: cascade(); break;
        case WM_SETFOCUS: SetFocus(active_); break;
        default: return {};
        }
        return 0;
    }

    // Each new document lies a step further down and right, and all of it is in view.
    QRect placeForNewest() const {
        const int steps = static_cast<int>(GetChildWindows(handle()).size() - 1) % kCascadeSteps;
        const int step = area_->style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const QSize size = area_->size() - QSize(step, step) * (kCascadeSteps - 1);
        return {QPoint(step, step) * steps, size.expandedTo(kSmallestDocument)};
    }

private:
    // Qt shrinks each document to its preferred size, in which a table shows three columns.
    void cascade() {
        area_->cascadeSubWindows();
        QList<QMdiSubWindow*> frames = area_->subWindowList();
        frames.removeIf([](const QMdiSubWindow* frame) { return frame->isMinimized(); });
        QSize size = area_->maximumViewportSize();
        // One size is found that fits every frame at its place, then given to all. In a 900 by 600
        // viewport with frames at 0, 30 and 60 both ways, the last limits it to 840 by 540.
        for (const QMdiSubWindow* const frame : frames)
            size = size.boundedTo(area_->maximumViewportSize() - QSize(frame->x(), frame->y()));
        for (QMdiSubWindow* const frame : frames) frame->resize(size.expandedTo(kSmallestDocument));
    }

    // The active document while it exists, otherwise the last child. With no children left it
    // returns active_ unchanged.
    HWND survivor() const {
        const std::vector<HWND> documents = GetChildWindows(handle());
        return IsWindow(active_) || documents.empty() ? active_ : documents.back();
    }

    // Wraps round at the end: with A, B and C open and C active, the result is A. It is 0 if the
    // active window is not among the children.
    HWND next() const {
        const std::vector<HWND> documents = GetChildWindows(handle());
        const auto active = std::ranges::find(documents, active_);
        if (active == documents.end()) return 0;
        return active + 1 == documents.end() ? documents.front() : active[1];
    }

    // A document or client that is being destroyed is ignored, and so is the document already
    // active.
    void activate(HWND window) {
        const RecordPtr document = find(window);
        const RecordPtr client = find(handle());
        if (!document || document->dying || !client || client->dying || window == active_) return;
        // active_ changes before any message goes out. The call to setActiveSubWindow may come
        // back here through subWindowActivated, and the test against active_ then ends the
        // recursion. The old document receives 0, the new one 1.
        SendMessage(std::exchange(active_, window), WM_MDIACTIVATE, 0);
        area_->setActiveSubWindow(static_cast<QMdiSubWindow*>(document->outer.data()));
        SendMessage(window, WM_MDIACTIVATE, 1);
        // A handler may already have put the focus on a control inside the document, and that
        // choice is kept.
        if (!IsChild(window, GetFocus())) SetFocus(window);
    }

    QMdiArea* area_ = nullptr;
    HWND active_ = 0;
};

}  // namespace
}  // namespace window

HWND CreateMDIClient(HWND frame) {
    const HWND client = window::createWindow({.className = window::kMdiClientClass,
                                              .style = WS_CHILD | WS_VISIBLE,
                                              .exStyle = WS_EX_FILLPARENT,
                                              .parent = frame},
                                             {.control = std::make_unique<window::MdiClient>()});
    if (client != 0) window::arrange(*window::find(frame));
    return client;
}

// The document is created before it is placed, because placeForNewest counts it among the
// children, and it is activated only once shown. The parent has to be an MDI client, or the result
// is 0.
HWND CreateMDIChild(const WindowSpec& spec) {
    const auto* client = controlOf<window::MdiClient>(spec.parent);
    if (client == nullptr) return 0;
    const HWND document = window::createWindow(spec, {.document = true});
    if (document == 0) return 0;
    if (spec.rect.empty()) widgetOf(document)->setGeometry(client->placeForNewest());
    window::arrange(*window::find(document));
    ShowWindow(document);
    SendMessage(spec.parent, WM_MDIACTIVATE, document);
    // Handlers run while the document is shown and activated, and may destroy it, so the handle is
    // checked again before it is returned.
    return IsWindow(document) ? document : HWND{0};
}

}  // namespace tamrel
