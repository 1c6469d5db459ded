/*
 * Builds dialogs from a template and runs them as modal, modeless or embedded windows. build()
 * makes the window and its controls and sends WM_INITDIALOG; present() then sizes and shows it, or
 * embed() arranges it in its parent. Button clicks, keys and the close box are turned into
 * WM_COMMAND, which press() sorts into onOk, onCancel, onHelp and onClick. result_ is the shared
 * mark that a dialog is over: end() sets it once, run() waits for it, and later commands are
 * ignored.
 */
#include "window/dialog.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cstdio>

#include "src/application.h"
#include "src/automation.h"
#include "src/dialog_layout.h"
#include "src/message_queue.h"
#include "src/record.h"
#include "src/standard_controls.h"
#include "window/placement.h"

namespace tamrel {
namespace {

constexpr const char* kDialogClass = "Dialog";
// The buttons of the title bar, in characters.
constexpr int kTitleBarFurniture = 16;

// The first node with the option, or null.
const ui::Node* findNode(const ui::Node& node, ui::Node::Option option) {
    if (node.has(option)) return &node;
    for (const ui::Node& child : node.children) {
        if (const ui::Node* found = findNode(child, option)) return found;
    }
    return nullptr;
}

// The id that the template gives to a role, or the usual one when no node has that role.
int idOf(const DialogTemplate& layout, ui::Node::Option role, int usual) {
    const ui::Node* node = findNode(layout.content, role);
    return node != nullptr ? node->id : usual;
}

// Climbs only while the window is a child, so the owner of a free-standing dialog does not count
// as enclosing it. The nearest dialog wins.
Dialog* enclosingDialog(HWND window) {
    while ((GetWindowStyle(window) & WS_CHILD) != 0) {
        window = GetParent(window);
        if (auto* dialog = Window::of<Dialog>(window)) return dialog;
    }
    return nullptr;
}

// Acts on the keys that no control wanted, unless a dialog further out will.
template <class Base>
class DialogWidget : public Base {
public:
    DialogWidget(HWND dialog, QWidget* parent) : Base(parent), dialog_(dialog) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The number pad's Enter comes with the keypad modifier, which must not count as a chord.
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        // Ignoring the event lets it climb to the parent widget, so the outermost dialog acts on
        // it.
        if (!plain || enclosingDialog(dialog_) != nullptr) return event->ignore();
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return: pressDefaultButton(); break;
        // The word parameter is for a dialog whose close box means something else than Esc.
        case Qt::Key_Escape: SendMessage(dialog_, WM_CLOSE, VK_ESCAPE); break;
        case Qt::Key_F1: SendMessage(dialog_, WM_COMMAND, IDHELP); break;
        default: event->ignore();
        }
    }

private:
    // Clicks the visible default button. A disabled one swallows the key, since click() does
    // nothing on it and the search ends there. IDOK is sent just when there are no push buttons at
    // all; with buttons but no default, nothing happens.
    void pressDefaultButton() {
        const QList<QPushButton*> buttons = this->template findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            // A button in another window that is parented to this one is skipped.
            if (button->isDefault() && button->isVisible() && button->window() == this->window())
                return button->click();
        }
        if (buttons.isEmpty()) SendMessage(dialog_, WM_COMMAND, IDOK);
    }

    HWND dialog_;
};

class DialogControl : public Control {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec& spec) override {
        // An embedded dialog is a plain widget within its parent; the others are real QDialogs,
        // owned by the widget of the window they belong to.
        if (parent != nullptr) return new DialogWidget<QWidget>(handle(), parent);
        return new DialogWidget<QDialog>(handle(), window::ownerWidget(spec.parent));
    }
};

// The face must already have a box layout, which the cast relies on. The strut makes the dialog at
// least wide enough for its title and the title bar's buttons, however narrow its controls are.
void giveNaturalSize(QWidget& face) {
    QLayout& layout = *face.layout();
    static_cast<QBoxLayout&>(layout).addStrut(face.fontMetrics().horizontalAdvance(face.windowTitle()) +
                                              window::characterWidth(face, kTitleBarFurniture));
    layout.activate();
    // Left to itself, Qt gives a window at most two thirds of the screen.
    face.resize(layout.totalSizeHint().boundedTo(face.screen()->availableSize() * 0.95));
}

// Unless the dialog has chosen a focus, it goes to the first control, whose text is then ready to be typed
// over.
void selectFirstField(const QWidget& face) {
    if (face.focusWidget() != nullptr) return;
    // The focus chain is a ring, so coming back to the face means that no control qualified.
    for (QWidget* each = face.nextInFocusChain(); each != &face; each = each->nextInFocusChain()) {
        // The dialog is not on the screen yet, so isVisible() would be false for each control.
        // isVisibleTo() asks whether it will show once the face does.
        if ((each->focusPolicy() & Qt::TabFocus) == 0 || !each->isEnabled() || !each->isVisibleTo(&face))
            continue;
        if (QLineEdit* editor = window::editorIn(each);
            editor && !editor->isReadOnly() && !editor->hasSelectedText()) {
            editor->selectAll();
        }
        // The search ends at the first control that can take the focus, even if it holds no text;
        // a later field is not selected in its place.
        return;
    }
}

// As a dialog appears, Qt selects all of the focused field, even where the dialog has placed the caret.
void showKeepingCaret(QWidget& face) {
    auto* const editor = qobject_cast<QLineEdit*>(face.focusWidget());
    // -1 means there is nothing to restore: the focus is not in a line editor, or the dialog
    // selected text on purpose.
    const int caret = editor && !editor->hasSelectedText() ? editor->cursorPosition() : -1;
    face.show();
    if (caret >= 0) editor->setCursorPosition(caret);
}

}  // namespace

Dialog::Dialog(DialogTemplate layout) : layout_(std::move(layout)) {}

bool Dialog::build(Mode mode, HWND parent, int id) {
    // One object has at most one window at a time; it can be built again once that window is gone.
    if (handle() != 0) return false;
    mode_ = mode;
    result_.reset();
    // A place from an earlier run is forgotten, and so is one set before build(). moveTo()
    // therefore belongs in onInit() or later, before present().
    place_.reset();
    const bool embedded = mode == Mode::Embedded;
    const HWND dialog = window::createWindow({.className = kDialogClass,
                                              .text = layout_.title,
                                              .style = embedded ? WS_CHILD : 0,
                                              .exStyle = embedded ? WS_EX_FILLPARENT : 0,
                                              .parent = embedded || IsWindow(parent) ? parent : HWND{0},
                                              .id = id},
                                             {.object = this, .control = std::make_unique<DialogControl>()});
    if (dialog == 0) return false;
    if (!window::layOutDialog(dialog, layout_.content)) {
        result_ = kFailed;
        destroy();
        return false;
    }
    if (layout_.icon != Icon{}) SetWindowIcon(dialog, layout_.icon);
    // The node marked as default comes first, then the OK node; 0 stands for no button. This
    // precedes WM_INITDIALOG, so onInit() can choose another.
    setDefaultButton(idOf(layout_, ui::Node::kDefault, idOf(layout_, ui::Node::kOk, 0)));
    // onInit() may already end the dialog. True therefore means that it was built, not that it is
    // still open, and callers check handle() or result_ as well.
    SendMessage(dialog, WM_INITDIALOG);
    return true;
}

void Dialog::present() {
    QWidget& face = *widgetOf(handle());
    // The buttons are moved before the size is taken and before the first field is looked for, as
    // both depend on the final arrangement.
    window::putClosingButtonsLast(handle(), layout_.content);
    giveNaturalSize(face);
    selectFirstField(face);
    if (place_) face.move(place_->x, place_->y);
    showKeepingCaret(face);
    face.activateWindow();
}

int Dialog::run(HWND owner) {
    ensureApplication();
    const window::ModalScope modal;
    // A modal dialog without a usable owner is attached to the active window, if there is one.
    if (window::ownerWidget(owner) == nullptr && GetActiveWindow() != 0) owner = GetActiveWindow();
    if (!build(Mode::Modal, owner, 0)) return kFailed;
    // Over means that a result was given or that the window was destroyed without one.
    const auto isOver = [this] { return result_ || handle() == 0; };
    if (!isOver() && !HasDisplay()) {
        std::fprintf(stderr, "\"%s\" needs a display.\n", ansiToUtf8(GetWindowText(handle())).c_str());
        // The dialog is cancelled in the normal way, so a caller without a display gets an answer
        // and does not wait for ever.
        abandon();
    }
    if (!isOver()) {
        widgetOf(handle())->setWindowModality(Qt::ApplicationModal);
        present();
        if (window::automation() != nullptr) window::automation()->dialogShown(handle());
        // False means that pumping stopped while the dialog was still open, so it is closed here.
        if (!PumpMessagesUntil(isOver)) abandon();
    }
    destroy();
    // A window that vanished without a result counts as cancelled.
    return result_.value_or(IDCANCEL);
}

HWND Dialog::open(HWND owner, bool blocking) {
    // A modeless dialog that ends itself in onInit() is destroyed at once, which leaves no handle
    // to present.
    if (!build(Mode::Modeless, owner, 0) || handle() == 0) return 0;
    if (blocking) widgetOf(handle())->setWindowModality(Qt::ApplicationModal);
    present();
    return handle();
}

HWND Dialog::embed(HWND parent, int id) {
    if (!build(Mode::Embedded, parent, id) || handle() == 0) return 0;
    // The parent must be a live window. It is arranged first, so that the dialog appears at its
    // final size.
    window::arrange(*window::find(parent));
    ShowWindow(handle());
    return handle();
}

// The first result stands and later calls do nothing. An embedded dialog passes the result to the
// dialog around it and stays as it is.
void Dialog::end(int result) {
    if (handle() == 0 || result_) return;
    if (Dialog* outer = enclosingDialog(handle())) return outer->end(result);
    result_ = result;
    // A modal dialog is just hidden here: run() still needs its window and destroys it after the
    // loop. The loop has to be woken, or it could sleep on without noticing the result.
    if (mode_ != Mode::Modal) return destroy();
    ShowWindow(handle(), SW_HIDE);
    window::wakeMessageLoop();
}

// WM_CLOSE lets the dialog cancel in its own way. If it declines, end() forces the matter; if it
// has ended already, end() does nothing.
void Dialog::abandon() {
    SendMessage(handle(), WM_CLOSE);
    end(IDCANCEL);
}

std::optional<long> Dialog::number(int id) const {
    return parseInteger(text(id));
}

// The first checked id in the order given, or 0 when none is checked.
int Dialog::checkedOf(std::initializer_list<int> ids) const {
    const auto* found = std::ranges::find_if(ids, [this](int id) { return isChecked(id); });
    return found != ids.end() ? *found : 0;
}

void Dialog::enable(std::initializer_list<int> ids, bool enable) {
    for (const int id : ids) EnableWindow(item(id), enable);
}

void Dialog::show(std::initializer_list<int> ids, bool show) {
    for (const int id : ids) ShowWindow(item(id), show ? SW_SHOW : SW_HIDE);
}

void Dialog::focus(int id) {
    SetFocus(item(id));
    // The text is selected as well, so that typing replaces it.
    if (window::editorIn(widgetOf(item(id))) != nullptr) edit(id).select();
}

void Dialog::setDefaultButton(int id) {
    if (auto* button = qobject_cast<QPushButton*>(widgetOf(item(id)))) button->setDefault(true);
}

void Dialog::moveTo(Point screenPoint) {
    // Just recorded; present() does the moving.
    place_ = screenPoint;
}

void placeHighOnScreen(Dialog& dialog) {
    QWidget& face = *widgetOf(dialog.handle());
    // The size has to be settled first, since the place is worked out from it. On a screen 900
    // high, a dialog of 300 gets its top at 200, where centring would give 300.
    giveNaturalSize(face);
    dialog.moveTo({(GetSystemMetrics(SM_CXSCREEN) - face.width()) / 2,
                   (GetSystemMetrics(SM_CYSCREEN) - face.height()) / 3});
}

void Dialog::onHelp() {
    MessageBox(handle(), "No help is available for this window.", GetWindowText(handle()),
               MB_ICONINFORMATION);
}

void Dialog::refuse(int id, std::string_view message, std::string_view caption) {
    MessageBox(handle(), message,
               caption.empty() ? GetWindowText(GetTopLevelWindow(handle())) : std::string(caption),
               MB_ICONEXCLAMATION);
    // The focus moves after the message box has closed, leaving the user in the field to be
    // corrected.
    focus(id);
}

void Dialog::refuse(int id, const Status& status) {
    refuse(id, status.message());
}

void Dialog::press(int id) {
    // Both the usual id and the template's own count. If the OK node has id 100, then 100 and IDOK
    // both lead to onOk(), so the IDOK that Return can send works there too.
    const auto means = [&](ui::Node::Option role, int usual) {
        return id == usual || id == idOf(layout_, role, usual);
    };
    if (means(ui::Node::kOk, IDOK)) return onOk();
    if (means(ui::Node::kCancel, IDCANCEL)) return onCancel();
    if (means(ui::Node::kHelp, IDHELP)) return onHelp();
    onClick(id);
}

bool Dialog::onCommand(int id, int code) {
    // A copy, because the object itself may be gone after press(). For the same reason the check
    // below asks about the window before it reads result_.
    const HWND dialog = handle();
    const Control* control = controlOf(item(id));
    // Both questions are put to the control before any handler runs, as a handler may destroy it.
    const bool changed = control != nullptr && control->isChange(code);
    const bool opened = control != nullptr && control->isDoubleClick(code);
    if (code == BN_CLICKED) press(id);
    // The handler may have ended a modeless dialog, and its owner may have deleted it.
    if (!IsWindow(dialog) || result_) return true;
    // A code that is both a change and a double click is reported as a change alone.
    if (changed) onChange(id);
    if (opened && !changed) onDoubleClick(id);
    return code == BN_CLICKED || changed || opened;
}

LRESULT Dialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const auto id = static_cast<int>(wParam);
    switch (message) {
    case WM_INITDIALOG: onInit(); return 1;
    case WM_COMMAND:
        // A modal dialog that has ended stays as a hidden window for a while, and commands still
        // on their way to it are dropped.
        if (result_) return 0;
        break;
    case WM_CLOSE: {
        const int cancel = idOf(layout_, ui::Node::kCancel, IDCANCEL);
        // Closing amounts to clicking Cancel, so a disabled Cancel button also blocks the close
        // box and Esc. Without such a button the command is sent all the same and reaches
        // onCancel().
        if (item(cancel) == 0 || isEnabled(cancel))
            SendMessage(handle(), WM_COMMAND, static_cast<WPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
    case WM_SHOWWINDOW:
        // An embedded dialog is not activated itself, so being shown counts for it, while the
        // other modes go by WM_ACTIVATE. A wParam of 0 means hidden or deactivated and is passed
        // over.
        if (wParam != 0 && (message == WM_SHOWWINDOW) == (mode_ == Mode::Embedded)) onActivate();
        return 0;
    case WM_DRAWITEM: onDrawItem(*fromParam<const DRAWITEMSTRUCT>(lParam)); return 1;
    case WM_MEASUREITEM: return onMeasureItem(id);
    case WM_DELETEITEM: onDeleteItem(id, lParam); return 1;
    case WM_COMPAREITEM: {
        const auto& items = *fromParam<const COMPAREITEMSTRUCT>(lParam);
        return onCompareItems(id, items.itemData1, items.itemData2);
    }
    default: break;
    }
    return Window::onMessage(message, wParam, lParam);
}

}  // namespace tamrel
