// Window classes, and the making and destroying of windows.
#include <QGridLayout>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>

#include "src/application.h"
#include "src/client_view.h"
#include "src/input_state.h"
#include "src/message_queue.h"
#include "src/peers.h"
#include "src/record.h"

namespace tamrel {
namespace window {
namespace {

constexpr const char* kFillLayoutName = "fill";
constexpr QSize kLargestDefaultSize{1100, 720};

struct RegisteredClass {
    WindowClass description;
    ControlFactory makeControl = nullptr;
};

struct Classes : std::map<std::string, RegisteredClass, LessIgnoringCase> {};

Classes& classes() {
    return lasting<Classes>();
}

// The name is copied out before `added` is moved. emplace leaves an existing entry alone, so
// registering a name again, in whatever case, answers false and changes nothing.
bool addClass(RegisteredClass added) {
    const std::string name = added.description.name;
    return !name.empty() && classes().emplace(name, std::move(added)).second;
}

// A layout, unlike a resize on each WM_SIZE, also tells the parent how much room the child wants.
void fillParent(QWidget* child, QWidget* client) {
    if (client->layout() == nullptr) {
        auto* layout = new QGridLayout(client);
        layout->setObjectName(kFillLayoutName);
        layout->setContentsMargins({});
    }
    // A layout that something else put on the client is not touched, and the child then keeps its
    // own geometry.
    if (client->layout()->objectName() != kFillLayoutName) return;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A hidden child keeps its claim to the space, so hiding it does not change the size that the
    // parent is told.
    policy.setRetainSizeWhenHidden(true);
    child->setSizePolicy(policy);
    static_cast<QGridLayout*>(client->layout())->addWidget(child, 0, 0);
}

// Qt activates a document when a click gives it the focus, which a click on this frame does not.
class DocumentFrame : public QMdiSubWindow {
public:
    // The frame's menu gives Ctrl+W its own meaning; two owners of one key would leave it doing nothing.
    // Ctrl+F4 stays the frame's.
    DocumentFrame() {
        const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
        for (QAction* action : systemMenu()->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(ctrlW) > 0) action->setShortcuts(keys);
        }
    }

private:
    void mousePressEvent(QMouseEvent* event) override {
        if (mdiArea() != nullptr) mdiArea()->setActiveSubWindow(this);
        QMdiSubWindow::mousePressEvent(event);
    }
};

// Gives the widget that is shown, hidden and moved for the window. For a child or a dialog it is
// the face itself; a document or other top-level window gets a frame around its face.
QWidget* frameAround(const Record& record, QWidget* parentWidget) {
    if (record.placement == Placement::Document) {
        auto* frame = new DocumentFrame;
        frame->setWidget(record.face);
        frame->setFocusProxy(record.face);
        static_cast<QMdiArea*>(parentWidget)->addSubWindow(frame);
        return frame;
    }
    if (record.placement == Placement::Child || record.face->windowType() == Qt::Dialog) return record.face;
    auto* frame = new QMainWindow;
    frame->setCentralWidget(record.face);
    // Nine tenths of the screen, but no more than the limit in either direction: 1920 x 1080 gives
    // 1728 x 972 and is cut to 1100 x 720, while 1000 x 700 gives 900 x 630.
    frame->resize((frame->screen()->availableSize() * 0.9).boundedTo(kLargestDefaultSize));
    return frame;
}

void makeWidgets(Record& record, const WindowSpec& spec) {
    const RecordPtr parent = find(spec.parent);
    QWidget* parentWidget = record.placement == Placement::TopLevel ? nullptr : parent->client();
    QWidget* faceParent = record.placement == Placement::Child ? parentWidget : nullptr;
    if (record.control) {
        // Bound twice: the control needs its handle while it creates the widget, and the widget
        // can only be bound once it exists.
        WindowAccess::bind(*record.control, record.handle, nullptr);
        record.face = record.control->createWidget(faceParent, spec);
        if (faceParent != nullptr && record.face->parentWidget() == nullptr)
            record.face->setParent(faceParent);
        WindowAccess::bind(*record.control, record.handle, record.face);
    } else {
        record.face = record.view = new ClientView(record.handle, record.windowClass, spec.style, faceParent);
    }
    record.outer = frameAround(record, parentWidget);
    record.outer->hide();
    // An empty rectangle leaves a frame, dialog or control at its default size, but a child with a
    // view of its own takes it literally.
    if (!spec.rect.empty() || (record.placement == Placement::Child && record.view != nullptr)) {
        record.outer->setGeometry(toQRect(spec.rect));
    }
    if (record.placement == Placement::Child && (spec.exStyle & WS_EX_FILLPARENT) != 0) {
        fillParent(record.outer, parentWidget);
    }
    enrolWidgets(record);
}

// Makes the record without any widget. A control handed over in `parts` bypasses the registered
// classes, and so does an empty class name; any other name must be registered, or the answer is
// null.
RecordPtr describe(const WindowSpec& spec, Parts& parts) {
    RegisteredClass found{.description = {.name = spec.className}};
    if (!parts.control && !spec.className.empty()) {
        const auto registered = classes().find(spec.className);
        if (registered == classes().end()) return nullptr;
        found = registered->second;
    }
    auto record = std::make_shared<Record>();
    record->windowClass = found.description;
    if (record->windowClass.procedure == nullptr) record->windowClass.procedure = DefWindowProc;
    record->control = found.makeControl != nullptr ? found.makeControl() : std::move(parts.control);
    if (parts.document) {
        record->placement = Placement::Document;
    } else if ((spec.style & WS_CHILD) != 0) {
        record->placement = Placement::Child;
    }
    record->parent = spec.parent;
    // A document counts as a child in its style although its placement differs. Starting from
    // style 0, a document ends with WS_CHILD | WS_CAPTION and a top-level window with WS_CAPTION.
    record->style = spec.style | (parts.document ? WS_CHILD : 0) |
                    (record->placement == Placement::Child ? 0 : WS_CAPTION);
    record->exStyle = spec.exStyle;
    record->id = spec.id;
    return record;
}

// An object passed in stays the caller's, while one made by the class belongs to the record.
// Either is bound to the handle before WM_CREATE is sent.
void bindObject(Record& record, Window* object, LPARAM parameter) {
    if (object == nullptr && record.windowClass.makeObject != nullptr) {
        record.ownedObject = record.windowClass.makeObject(parameter);
        object = record.ownedObject.get();
    }
    record.object = object;
    if (object != nullptr) WindowAccess::bind(*object, record.handle);
}

void takeOffScreen(const Record& record) {
    record.outer->hide();
    if (const auto* frame = qobject_cast<QMdiSubWindow*>(record.outer.data()); frame && frame->mdiArea()) {
        frame->mdiArea()->removeSubWindow(record.outer);
    }
}

}  // namespace

// Answers 0 when the parent is missing or dying, the class is unknown, or the window does not
// survive its own creation. The window is enrolled and listed with its parent before its widgets
// are made, so that DestroyWindow can undo it from any later step.
HWND createWindow(const WindowSpec& spec, Parts parts) {
    ensureApplication();
    const RecordPtr parent = find(spec.parent);
    const bool needsParent = spec.parent != 0 || (spec.style & WS_CHILD) != 0;
    if (needsParent && (!parent || parent->dying)) return 0;
    const RecordPtr record = describe(spec, parts);
    if (!record || !enrol(record)) return 0;

    const HWND handle = record->handle;
    if (parent) parent->dependents.push_back(handle);
    makeWidgets(*record, spec);
    if (!spec.text.empty()) DefWindowProc(handle, WM_SETTEXT, 0, toParam(spec.text.c_str()));
    if (record->windowClass.icon != Icon{}) SetWindowIcon(handle, record->windowClass.icon);
    if ((spec.style & WS_DISABLED) != 0) record->outer->setEnabled(false);
    arrange(*record);
    bindObject(*record, parts.object, spec.parameter);

    // A handler can refuse by answering -1 or destroy the window itself. The test of `dying`
    // covers both, and the shared record stays readable after the window is gone.
    if (SendMessage(handle, WM_CREATE, 0, spec.parameter) == -1) DestroyWindow(handle);
    if (record->dying) return 0;
    record->created = true;
    if (isAnnounced(*record)) announceWindows();
    arrange(*record);
    if ((spec.style & WS_VISIBLE) != 0) ShowWindow(handle);
    // Showing the window runs handlers too, which may have destroyed it.
    return record->dying ? HWND{0} : handle;
}

}  // namespace window

bool RegisterClass(const WindowClass& windowClass) {
    return window::addClass({windowClass});
}

bool RegisterControlClass(std::string_view name, ControlFactory factory) {
    return factory != nullptr && window::addClass({{.name = std::string(name)}, factory});
}

bool IsClassRegistered(std::string_view name) {
    return window::classes().contains(name);
}

bool UnregisterClass(std::string_view name) {
    const auto isOfClass = [name](const auto& record) {
        return equalIgnoringCase(record->windowClass.name, name);
    };
    // A class stays registered while a record of it exists.
    return std::ranges::none_of(window::allRecords(), isOfClass) &&
           window::classes().erase(std::string(name)) > 0;
}

HWND CreateWindow(const WindowSpec& spec) {
    return window::createWindow(spec, {});
}

// WM_DESTROY reaches a window while its dependents still exist, and WM_NCDESTROY after they are
// gone. The record can be found until retire, so both messages are sent before it.
bool DestroyWindow(HWND window) {
    const auto record = window::find(window);
    // Marks the window and tests it in one step, so a second call, for instance from its own
    // WM_DESTROY handler, answers false instead of starting over.
    if (!record || std::exchange(record->dying, true)) return false;
    window::forgetInputOf(window);
    window::takeOffScreen(*record);
    SendMessage(window, WM_DESTROY);
    // Runs over a copy, because each dependent erases itself from this list while it is destroyed.
    for (const HWND dependent : std::vector(record->dependents)) DestroyWindow(dependent);
    SendMessage(window, WM_NCDESTROY);

    window::killTimers(window);
    ValidateRect(window);
    if (const auto parent = window::find(record->parent)) std::erase(parent->dependents, window);
    // The object may outlive the window, so its handle is set to 0 and it no longer refers to a
    // window that is gone.
    if (Window* object = std::exchange(record->object, nullptr)) WindowAccess::bind(*object, 0);
    if (record->control) WindowAccess::bind(*record->control, 0, record->face);
    window::retire(record);
    window::releaseHandlers(*record);
    if (window::isAnnounced(*record)) window::announceWindows();
    if (record->placement == window::Placement::Document) SendMessage(record->parent, WM_MDIACTIVATE);
    window::wakeMessageLoop();
    return true;
}

bool IsWindow(HWND window) {
    return window::isForeign(window) ? window::describeForeign(window).has_value()
                                     : window::find(window) != nullptr;
}

}  // namespace tamrel
