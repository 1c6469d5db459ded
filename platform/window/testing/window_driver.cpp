/*
 * Does to a window or control what a user would do with hands and eyes. A method typically finds
 * the control by its id, makes sure a user could reach it, works out a position or key, and passes
 * that to sendMouse or sendKey, which settle afterwards. Because settling may destroy widgets,
 * window handles are kept across steps and the widget is looked up anew. An action that a user
 * could not perform fails the test instead of being forced through.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>
#include <map>

#include "base/text.h"
#include "src/automation.h"
#include "testing/input_device.h"
#include "window/qt_bridge.h"
#include "window/qt_drawing.h"
#include "window_testing/driver.h"

namespace tamrel {
namespace {

using window::sendKey;
using window::sendMouse;
using window::settle;
using window::Stroke;

constexpr int kWheelNotch = 120;
// From an item's left edge to the middle of its check box, and to a place that is surely its text.
constexpr int kCheckBoxOffset = 10;
constexpr int kItemTextOffset = 48;

// Several controls may share an id, for example on the pages of a tabbed dialog. A visible one
// replaces a hidden one, and a visible direct child of the window replaces one that lies deeper. A
// hidden control is returned if there is no visible one, and 0 if there is none at all.
HWND findControl(HWND window, int id) {
    HWND found = 0;
    for (const HWND each : GetDescendantWindows(window)) {
        if (GetDlgCtrlID(each) != id) continue;
        const bool better =
            found == 0 || (IsWindowVisible(each) && (!IsWindowVisible(found) || GetParent(each) == window));
        if (better) found = each;
    }
    return found;
}

// The window's widget, in front, if a user could act on it; otherwise the test fails.
QWidget* reach(HWND window) {
    settle();
    QWidget* widget = widgetOf(window);
    const QWidget* modal = QApplication::activeModalWidget();
    const char* obstacle = nullptr;
    if (widget == nullptr) {
        obstacle = "does not exist";
    } else if (!widget->isVisible()) {
        obstacle = "is not in view";
    } else if (!widget->isEnabled()) {
        // A modal dialog leaves its own contents within reach, and also windows whose parent it
        // is.
        obstacle = "is disabled";
    } else if (modal != nullptr && modal != widget->window() && widget->window()->parentWidget() != modal) {
        obstacle = "is behind a modal dialog";
    }
    if (obstacle != nullptr) {
        ADD_FAILURE() << "Window or control " << GetDlgCtrlID(window) << " (" << GetClassName(window) << " \""
                      << GetWindowText(window) << "\") " << obstacle << '.';
        return nullptr;
    }
    if (!widget->isActiveWindow()) {
        widget->activateWindow();
        settle();
    }
    // Activation can run handlers that close the window, so this may be null although the checks
    // passed.
    return widgetOf(window);
}

QWidget* reachWithFocus(HWND window) {
    if (reach(window) == nullptr) return nullptr;
    // Focus that is already on a part of the control stays there. For a whole dialog this means
    // that keys go to whichever field has the focus.
    const bool inside = GetFocus() == window || IsChild(window, GetFocus());
    if (!inside || QApplication::focusWidget() == nullptr) SetFocus(window);
    settle();
    return widgetOf(window);
}

// The widget itself, or the first visible part of that class.
template <class Part>
Part* partOf(QWidget* widget) {
    // Lets callers pass on the result of reach without a check of their own.
    if (widget == nullptr) return nullptr;
    if (auto* itself = qobject_cast<Part*>(widget)) return itself;
    for (Part* part : widget->findChildren<Part*>()) {
        if (part->isVisible()) return part;
    }
    return nullptr;
}

// Counts the lines as the user sees them, so in a tree the open branches too.
QModelIndex lineOf(const QAbstractItemView& view, int line) {
    const auto* tree = qobject_cast<const QTreeView*>(&view);
    // In a flat list the line is the row, and a negative one gives an invalid index.
    if (tree == nullptr || !tree->rootIsDecorated()) return view.model()->index(line, 0);
    QModelIndex index = view.model()->index(line < 0 ? -1 : 0, 0);
    for (; line > 0 && index.isValid(); --line) index = tree->indexBelow(index);
    return index;
}

void strikeItem(HWND list, int line, int offset, Stroke stroke, UINT keys) {
    auto* view = partOf<QAbstractItemView>(reach(list));
    ASSERT_NE(view, nullptr) << "Control " << GetDlgCtrlID(list) << " is no list within reach.";
    const QModelIndex index = lineOf(*view, line);
    ASSERT_TRUE(index.isValid()) << "List " << GetDlgCtrlID(list) << " has no item " << line << '.';
    // Must come before the rectangle is read, as scrolling moves the item.
    view->scrollTo(index);
    const QRect rect = view->visualRect(index);
    // In an item narrower than the offset the click moves to its last pixel: at width 30, an
    // offset of 48 becomes 29. The rectangle is in the coordinates of the viewport, so the
    // viewport gets the click.
    sendMouse(*view->viewport(), {rect.left() + std::min(offset, rect.width() - 1), rect.center().y()},
              stroke, keys);
}

// Opens the box first, since that may be when its owner fills it.
void chooseFromCombo(QComboBox& combo, const std::function<int()>& indexWhenOpen) {
    reachWithFocus(windowOf(&combo));
    sendKey(combo, Qt::Key_F4, {}, Stroke::Click);
    // The index is asked for only now that the list is open, so items added on opening are found.
    const QModelIndex index = combo.model()->index(indexWhenOpen(), 0);
    EXPECT_TRUE(index.isValid()) << "Combo box " << GetDlgCtrlID(windowOf(&combo)) << " has no such item.";
    combo.view()->setCurrentIndex(index);
    // Return makes the choice as a user would, so the program's handlers run. Without a valid item
    // Escape closes the list, which would otherwise stay open over the dialog.
    sendKey(*combo.view(), index.isValid() ? Qt::Key_Return : Qt::Key_Escape, {}, Stroke::Click);
}

void strikeKey(HWND window, int virtualKey, Stroke stroke, UINT keys) {
    QWidget* widget = reachWithFocus(window);
    if (widget == nullptr) return;
    // Tells which keys produce a character: those up to Space except Shift, Ctrl and Alt, and
    // those from '0' to 'Z'. Arrow keys, Delete and the function keys lie outside both ranges.
    const bool types = virtualKey <= VK_SPACE ? virtualKey < VK_SHIFT || virtualKey > VK_MENU
                                              : virtualKey >= '0' && virtualKey <= 'Z';
    // Key codes are capitals, so 'A' types "a", and "A" with Shift. With Ctrl or Alt no text is
    // sent at all, which keeps Ctrl+A from typing a letter.
    const QChar character = (keys & MK_SHIFT) != 0 ? QChar(virtualKey) : QChar(virtualKey).toLower();
    // Qt has a key of its own for Shift+Tab.
    const bool backwards = virtualKey == VK_TAB && (keys & MK_SHIFT) != 0;
    sendKey(*widget, backwards ? Qt::Key_Backtab : window::toQtKey(virtualKey),
            types && (keys & (MK_CONTROL | MK_ALT)) == 0 ? QString(character) : QString(), stroke, keys);
}

void strikeClient(HWND window, Point point, Stroke stroke, UINT keys) {
    // A drag goes on wherever it began, even if that window has been disabled since.
    QWidget* widget = stroke == Stroke::Move || stroke == Stroke::Up ? widgetOf(window) : reach(window);
    ASSERT_NE(widget, nullptr);
    // Goes by way of the screen, since the client area need not begin at the widget's corner.
    const Point onScreen = ClientToScreen(window, point);
    sendMouse(*widget, widget->mapFromGlobal(QPoint(onScreen.x, onScreen.y)), stroke, keys);
}

// Opens the menus on the way to a command; false when it is not there or is greyed.
bool openMenusTo(HWND window, HMENU menu, int command) {
    // The program may fill or grey its items on this message, so it has to precede reading them.
    // Submenus searched in vain on the way are opened too.
    SendMessage(window, WM_INITMENUPOPUP, menu);
    return std::ranges::any_of(GetMenuItems(menu), [&](const MenuItem& item) {
        return item.submenu != 0 ? openMenusTo(window, item.submenu, command)
                                 : item.command == command && item.enabled;
    });
}

// The text in which "&" marks a mnemonic, if the widget has one.
QString captionOf(const QWidget& widget) {
    // Without a buddy a label has no mnemonic, and its "&" is plain text.
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return label->buddy() != nullptr ? label->text() : "";
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    const auto* group = qobject_cast<const QGroupBox*>(&widget);
    return group != nullptr ? group->title() : "";
}

bool isClipped(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget); label != nullptr && label->wordWrap()) {
        // A wrapped label can be narrow without harm; it is clipped when its lines need more
        // height than it has.
        return label->heightForWidth(label->width()) > label->height();
    }
    // Widgets with an empty caption are passed over, and that includes unwrapped labels without a
    // buddy.
    return !captionOf(widget).isEmpty() && widget.width() < widget.minimumSizeHint().width();
}

}  // namespace

// A missing control fails the test, but 0 is returned and the caller goes on, so callers must cope
// with it. has() asks the same question without failing.
HWND WindowDriver::item(int id) const {
    const HWND found = findControl(window_, id);
    EXPECT_NE(found, 0) << '"' << title() << "\" has no control " << id << '.';
    return found;
}

bool WindowDriver::has(int id) const {
    return findControl(window_, id) != 0;
}

bool WindowDriver::isEnabled(int id) const {
    const QWidget* widget = widgetOf(item(id));
    return widget != nullptr && widget->isEnabled();
}

bool WindowDriver::hasFocus(int id) const {
    settle();
    // The focus may be on an inner part of the control, such as the edit field of a combo box.
    return GetFocus() == item(id) || IsChild(item(id), GetFocus());
}

void WindowDriver::click(int id) const {
    QWidget* widget = reach(item(id));
    if (widget == nullptr) return;
    const auto* button = qobject_cast<QAbstractButton*>(widget);
    const bool hasIndicator = button != nullptr && button->isCheckable();
    // A check box or radio button is struck on its indicator, because the middle of a wide one may
    // lie beyond its text. Others are struck in the middle: at width 80, at 40.
    sendMouse(*widget, {hasIndicator ? kCheckBoxOffset : widget->width() / 2, widget->height() / 2},
              Stroke::Click);
}

void WindowDriver::check(int id, bool checked) const {
    // A click toggles, so it is sent only if the state differs. A box that is already right causes
    // no handler calls.
    if (isChecked(id) != checked) click(id);
}

void WindowDriver::type(int id, std::string_view text) const {
    const WindowDriver field = control(id);
    if (reachWithFocus(field.handle()) == nullptr) return;
    // Selects the old contents, so that the first character typed replaces them. An empty text
    // types nothing, hence the Delete.
    field.press('A', MK_CONTROL);
    if (text.empty()) field.press(VK_DELETE);
    field.typeText(text);
}

// For a combo box the keys are ignored. In a list they are held during the click, so MK_CONTROL
// can extend a multiple selection.
void WindowDriver::select(int id, int index, UINT keys) const {
    if (auto* combo = partOf<QComboBox>(reach(item(id))))
        return chooseFromCombo(*combo, [index] { return index; });
    strikeItem(item(id), index, kItemTextOffset, Stroke::Click, keys);
}

void WindowDriver::select(int id, std::string_view text) const {
    QWidget* widget = reach(item(id));
    if (auto* combo = partOf<QComboBox>(widget)) {
        return chooseFromCombo(*combo, [&] { return combo->findText(toQString(text)); });
    }
    int line = list(id).find(text);
    if (const auto* view = partOf<QAbstractItemView>(widget)) {
        // If the list's own search finds nothing, compares the first column of every line the user
        // can see, which also covers open branches of a tree.
        for (int each = 0; line < 0 && lineOf(*view, each).isValid(); ++each) {
            if (lineOf(*view, each).data().toString() == toQString(text)) line = each;
        }
    }
    ASSERT_GE(line, 0) << "List " << id << " has no item \"" << text << "\".";
    select(id, line);
}

void WindowDriver::doubleClick(int id, int index) const {
    strikeItem(item(id), index, kItemTextOffset, Stroke::DoubleClick, 0);
}

void WindowDriver::selectTab(std::string_view text) const {
    const QWidget* widget = reach(window_);
    if (widget == nullptr) return;
    for (QTabBar* bar : widget->findChildren<QTabBar*>()) {
        for (int tab = 0; tab < bar->count() && bar->isVisible(); ++tab) {
            // Mnemonic marks are dropped on both sides, so "General" finds a tab labelled
            // "&General".
            if (bar->tabText(tab).remove('&') != toQString(text).remove('&')) continue;
            return sendMouse(*bar, bar->tabRect(tab).center(), Stroke::Click);
        }
    }
    ADD_FAILURE() << '"' << title() << "\" has no tab \"" << text << "\".";
}

void WindowDriver::press(int virtualKey, UINT keys) const {
    strikeKey(window_, virtualKey, Stroke::Click, keys);
}
void WindowDriver::keyDown(int virtualKey, UINT keys) const {
    strikeKey(window_, virtualKey, Stroke::Down, keys);
}
void WindowDriver::keyUp(int virtualKey, UINT keys) const {
    strikeKey(window_, virtualKey, Stroke::Up, keys);
}

void WindowDriver::typeText(std::string_view text) const {
    if (text.empty() || reachWithFocus(window_) == nullptr) return;
    // A line break counts as one stroke of Return, whichever way the text writes it.
    for (const QChar character : toQString(replaceAll(text, "\r\n", "\n"))) {
        // Looked up for every character, since a handler may close the window halfway through the
        // text.
        QWidget* widget = widgetOf(window_);
        ASSERT_NE(widget, nullptr) << "The window closed while \"" << text << "\" was being typed.";
        if (character == '\n' || character == '\t') {
            sendKey(*widget, character == '\n' ? Qt::Key_Return : Qt::Key_Tab,
                    character == '\n' ? "\r" : "\t", Stroke::Click);
        } else {
            // Qt names letter keys by their capitals: "a" goes out as key 0x41 with the text "a".
            // Shift is not reported, even for a capital.
            sendKey(*widget, character.toUpper().unicode(), character, Stroke::Click);
        }
    }
}

void WindowDriver::clickAt(Point point, UINT keys) const {
    strikeClient(window_, point, Stroke::Click, keys);
}
void WindowDriver::doubleClickAt(Point point, UINT keys) const {
    strikeClient(window_, point, Stroke::DoubleClick, keys);
}
void WindowDriver::mouseDown(Point point, UINT keys) const {
    strikeClient(window_, point, Stroke::Down, keys);
}
void WindowDriver::mouseMove(Point point, UINT keys) const {
    strikeClient(window_, point, Stroke::Move, keys);
}
void WindowDriver::mouseUp(Point point, UINT keys) const {
    strikeClient(window_, point, Stroke::Up, keys);
}

void WindowDriver::drag(Point from, Point to, UINT keys) const {
    mouseDown(from, keys);
    // The stop halfway gives the program two moves to follow: from (0, 0) to (10, 20) it passes
    // (5, 10).
    mouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2}, keys);
    mouseMove(to, keys);
    mouseUp(to, keys);
}

void WindowDriver::wheel(int notches) const {
    QWidget* widget = reach(window_);
    if (widget == nullptr) return;
    QWindow* top = widget->window()->windowHandle();
    const QPoint place = widget->mapTo(widget->window(), widget->rect().center());
    // Positive notches turn the wheel towards the user: 2 notches give an angle of -240, which
    // scrolls down.
    QWheelEvent event(place, top->mapToGlobal(place), {}, {0, -notches * kWheelNotch}, {}, {},
                      Qt::NoScrollPhase, false);
    // Marks the event as one from the window system, which notify does not do by itself.
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(top, &event);
    settle();
}

void WindowDriver::chooseMenu(int command) const {
    if (reach(window_) == nullptr) return;
    // Opening the menus may rebuild them, so the action is looked up only afterwards.
    ASSERT_TRUE(openMenusTo(window_, GetMenu(window_), command))
        << "Menu command " << command << " is missing or greyed.";
    actionOf(GetMenu(window_), command)->trigger();
    settle();
}

void WindowDriver::close() const {
    if (QWidget* widget = reach(window_)) widget->close();
    settle();
}

void WindowDriver::resize(Size size) const {
    if (QWidget* widget = reach(window_)) widget->resize(size.cx, size.cy);
    settle();
}

void WindowDriver::screenshot(std::string_view name) const {
    // Existence is enough here; a disabled window or one behind a modal dialog can be pictured as
    // well.
    ASSERT_TRUE(IsWindow(window_)) << "The window has closed.";
    window::saveScreenshot(*widgetOf(window_), name);
}

Color WindowDriver::pixel(Point point) const {
    settle();
    QWidget* widget = widgetOf(window_);
    if (widget == nullptr) return {};
    const Point onScreen = ClientToScreen(window_, point);
    const QRect spot(widget->mapFromGlobal(QPoint(onScreen.x, onScreen.y)), QSize(1, 1));
    // The widget is painted afresh for this one pixel, so windows lying over it do not show. A
    // window that is gone gives a default colour without failing the test.
    return fromQColor(widget->grab(spot).toImage().pixelColor(0, 0));
}

std::vector<std::string> WindowDriver::layoutFaults() const {
    const QWidget* whole = reach(window_);
    if (whole == nullptr) return {};
    std::vector<std::string> faults;
    std::map<QKeySequence, std::string> mnemonics;
    for (const QWidget* widget : whole->findChildren<QWidget*>()) {
        // Dialogs owned by this window are among its children too, but they have mnemonics of
        // their own.
        if (!widget->isVisible() || widget->window() != whole->window()) continue;
        const std::string text = '"' + GetWindowText(windowOf(widget)) + '"';
        if (isClipped(*widget)) faults.push_back(text + " is clipped");
        const QKeySequence mnemonic = QKeySequence::mnemonic(captionOf(*widget));
        if (mnemonic.isEmpty()) continue;
        // The first owner of a mnemonic stays in the map, and each later one is reported against
        // it: after "&Add", "&Apply" is a fault. Disabled controls count as well.
        if (const auto [first, fresh] = mnemonics.emplace(mnemonic, text); !fresh) {
            faults.push_back(text + " has the mnemonic of " + first->second);
        }
    }
    return faults;
}

void look(WindowDriver window, std::string_view name) {
    // The picture comes first, so it is there to look at when the layout has faults.
    window.screenshot(name);
    EXPECT_EQ(window.layoutFaults(), std::vector<std::string>{}) << name;
}

}  // namespace tamrel
