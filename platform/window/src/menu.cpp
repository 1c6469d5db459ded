/*
 * Keeps each menu as a QMenu behind a numeric handle, with a shared table leading from the handle
 * to its widget, entries, parent and owner. Adding an item creates a QAction in the widget and a
 * matching entry in the state, and later changes have to keep the two in step. A click or hover
 * climbs from the menu to the outermost one and reaches that menu's owner window as WM_COMMAND or
 * WM_MENUSELECT. SetMenu sets the owner for a menu bar and TrackPopupMenu for the length of a
 * popup, so without either there is no window to receive messages.
 */
#include "window/menu.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "src/application.h"
#include "src/automation.h"
#include "src/menu_keys.h"
#include "src/record.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace window {
namespace {

struct MenuState {
    struct Entry {
        MenuItem item;
        QAction* action = nullptr;
    };

    QMenu widget;
    std::vector<Entry> entries;
    // Zero for an outermost menu; otherwise the menu that holds this one, through which ownerOf
    // climbs.
    HMENU parent = 0;
    HWND owner = 0;  // of the outermost menu, while it is a bar or is popped up
};

struct Menus {
    std::map<HMENU, std::shared_ptr<MenuState>> byHandle;
    HMENU last = 0;
};

// Returns a shared pointer, so the state stays alive for the caller even if the menu leaves the
// table meanwhile.
std::shared_ptr<MenuState> stateOf(HMENU menu) {
    const auto& menus = lasting<Menus>().byHandle;
    const auto found = menus.find(menu);
    return found == menus.end() ? nullptr : found->second;
}

HWND ownerOf(HMENU menu) {
    const auto state = stateOf(menu);
    if (!state) return 0;
    return state->parent != 0 ? ownerOf(state->parent) : state->owner;
}

// Calls `visit` with each entry of the menu and its submenus, and the menu that holds it.
void forEachEntry(HMENU menu, const std::function<void(MenuState::Entry&, HMENU)>& visit) {
    const auto state = stateOf(menu);
    if (!state) return;
    for (MenuState::Entry& entry : state->entries) {
        visit(entry, menu);
        forEachEntry(entry.item.submenu, visit);
    }
}

// Every entry with this command changes, in submenus too, and the result tells whether there was
// one. Command 0 matches nothing. All three properties are copied to the action whichever field
// was changed.
bool changeItem(HMENU menu, int command, bool MenuItem::*field, bool value) {
    bool found = false;
    forEachEntry(menu, [&](MenuState::Entry& entry, HMENU) {
        if (command == 0 || entry.item.command != command) return;
        found = true;
        entry.item.*field = value;
        entry.action->setEnabled(entry.item.enabled);
        // Checkable follows checked, so an action is checkable exactly while it carries a mark.
        // The triggered handler in Menu::add relies on this: Qt unchecks a marked item when it is
        // clicked, and the handler sets the mark again.
        entry.action->setCheckable(entry.item.checked);
        entry.action->setChecked(entry.item.checked);
    });
    return found;
}

// The bar borrows the actions of the menu's own widget, so clearing it removes them from view
// without destroying them. A window without a menu has its bar hidden.
void refreshBar(HWND window) {
    const auto record = find(window);
    QMainWindow* frame = mainWindowOf(window);
    if (frame == nullptr) return;
    const auto state = stateOf(record->menu);
    frame->menuBar()->clear();
    if (state) frame->menuBar()->addActions(state->widget.actions());
    frame->menuBar()->setVisible(state != nullptr);
}

void append(HMENU menu, MenuItem item, QAction* action) {
    const auto state = stateOf(menu);
    state->entries.push_back({std::move(item), action});
    // Only the menu attached as the bar needs this, because the bar holds a copy of its action
    // list. A submenu is shown by its own widget and picks up new actions itself.
    if (GetMenu(state->owner) == menu) refreshBar(state->owner);
}

}  // namespace

void prepareMenuShortcut(HWND window, const QKeyEvent& key) {
    HMENU holder = 0;
    forEachEntry(GetMenu(window), [&](const MenuState::Entry& entry, HMENU menu) {
        if (entry.action->shortcut() == QKeySequence(key.keyCombination())) holder = menu;
    });
    // Sent after the walk, since a handler may rebuild the menu and so change the entries being
    // visited. If several items share the shortcut, the menu of the last one visited is told.
    if (holder != 0) SendMessage(window, WM_INITMENUPOPUP, holder);
}

}  // namespace window

using window::ownerOf;
using window::stateOf;

Menu::Menu() {
    ensureApplication();
    auto& menus = window::lasting<window::Menus>();
    // Handles count upwards. Zero is skipped because it stands for no menu, and so are handles
    // still in use once the counter has wrapped.
    do {
        handle_ = ++menus.last;
    } while (handle_ == 0 || menus.byHandle.contains(handle_));
    const QMenu* widget = &(menus.byHandle[handle_] = std::make_shared<window::MenuState>())->widget;
    // The callbacks capture the handle and look up the owner when they run, because a menu may be
    // given to a window long after it is built.
    QObject::connect(widget, &QMenu::aboutToShow,
                     [menu = handle_] { SendMessage(ownerOf(menu), WM_INITMENUPOPUP, menu); });
    QObject::connect(widget, &QMenu::aboutToHide,
                     [menu = handle_] { SendMessage(ownerOf(menu), WM_MENUSELECT); });
}

Menu::~Menu() {
    // The menu is taken off its window while its handle is still in the table, since SetMenu needs
    // the state to reset the owner.
    if (const HWND owner = stateOf(handle_)->owner; GetMenu(owner) == handle_) SetMenu(owner, 0);
    submenus_.clear();
    // The widget goes only after it has left the table, since closing it calls back.
    const auto state = stateOf(handle_);
    window::lasting<window::Menus>().byHandle.erase(handle_);
}

// A tab divides the label from the shortcut: "&Open\tCtrl+O" gives the label "&Open" and the key
// Ctrl+O. Without a tab the second section is empty and the item has no shortcut.
Menu& Menu::add(int command, std::string_view text, UINT flags, Icon icon) {
    const QString whole = toQString(text);
    QAction* action = stateOf(handle_)->widget.addAction(toQIcon(icon), whole.section('\t', 0, 0));
    action->setShortcut(QKeySequence(whole.section('\t', 1)));
    action->setData(command);
    QObject::connect(action, &QAction::triggered, [menu = handle_, action, command] {
        // Only CheckMenuItem moves the check mark.
        action->setChecked(action->isCheckable());
        // Posted rather than sent, so the command is handled after this callback has returned.
        PostMessage(ownerOf(menu), WM_COMMAND, static_cast<WPARAM>(command));
    });
    QObject::connect(action, &QAction::hovered, [menu = handle_, command] {
        SendMessage(ownerOf(menu), WM_MENUSELECT, static_cast<WPARAM>(command));
    });
    window::append(handle_, {command, std::string(text), true, (flags & MF_CHECKED) != 0}, action);
    // This also carries MF_CHECKED over to the action, as changeItem applies every property. It
    // goes by command, so an earlier item in this menu with the same number is enabled or greyed
    // along with the new one.
    EnableMenuItem(handle_, command, (flags & MF_GRAYED) == 0);
    return *this;
}

Menu& Menu::addSeparator() {
    window::append(handle_, {}, stateOf(handle_)->widget.addSeparator());
    return *this;
}

// The returned reference stays valid while further submenus are added, because each lives behind
// its own pointer. It ends with clear() or with this menu.
Menu& Menu::addSubmenu(std::string_view text) {
    Menu& submenu = *submenus_.emplace_back(std::make_unique<Menu>());
    const auto inner = stateOf(submenu.handle_);
    inner->parent = handle_;
    inner->widget.setTitle(toQString(text));
    window::append(handle_, {.text = std::string(text), .submenu = submenu.handle_},
                   stateOf(handle_)->widget.addMenu(&inner->widget));
    return submenu;
}

void Menu::setTitle(std::string_view text) {
    const auto state = stateOf(handle_);
    state->widget.setTitle(toQString(text));
    // An empty title hides the menu's entry in its parent, and a later non-empty one shows it
    // again.
    state->widget.menuAction()->setVisible(!text.empty());
    window::forEachEntry(state->parent, [&](window::MenuState::Entry& entry, HMENU) {
        if (entry.item.submenu == handle_) entry.item.text = text;
    });
}

void Menu::clear() {
    const auto state = stateOf(handle_);
    // The bar lets go of the actions first, as QMenu::clear deletes only those that no other
    // widget still shows. The entries go before the actions to which they point.
    if (GetMenu(state->owner) == handle_) mainWindowOf(state->owner)->menuBar()->clear();
    state->entries.clear();
    state->widget.clear();
    submenus_.clear();
}

std::vector<MenuItem> GetMenuItems(HMENU menu) {
    std::vector<MenuItem> items;
    if (const auto state = stateOf(menu)) {
        for (const auto& entry : state->entries) items.push_back(entry.item);
    }
    return items;
}

bool EnableMenuItem(HMENU menu, int command, bool enable) {
    return window::changeItem(menu, command, &MenuItem::enabled, enable);
}

bool CheckMenuItem(HMENU menu, int command, bool check) {
    return window::changeItem(menu, command, &MenuItem::checked, check);
}

bool SetMenu(HWND window, HMENU menu) {
    const auto state = stateOf(menu);
    if (mainWindowOf(window) == nullptr || (menu != 0 && !state)) return false;
    const auto record = window::find(window);
    // The previous menu loses its owner before the new one gets it. In the other order, setting
    // the same menu again would leave it without an owner.
    if (const auto previous = stateOf(std::exchange(record->menu, menu))) previous->owner = 0;
    if (state) state->owner = window;
    window::refreshBar(window);
    window::arrange(*record);
    return true;
}

HMENU GetMenu(HWND window) {
    const auto record = window::find(window);
    return record ? record->menu : HMENU{0};
}

// Returns the chosen command, or 0 if the popup was dismissed or could not be shown. The choice
// also triggers the action, so the owner gets a WM_COMMAND besides the return value. The earlier
// owner is restored afterwards.
int TrackPopupMenu(HMENU menu, Point screenPoint, HWND owner) {
    const auto state = stateOf(menu);
    if (!state || !HasDisplay()) return 0;
    const window::ModalScope modal;
    const HWND previousOwner = std::exchange(state->owner, owner);
    const QAction* chosen = nullptr;
    if (window::Automation* driver = window::automation()) {
        // No popup opens on this path, so aboutToShow does not fire and the message has to be sent
        // here.
        SendMessage(owner, WM_INITMENUPOPUP, menu);
        QAction* action = actionOf(menu, driver->choosePopupItem(menu));
        if (action != nullptr) action->trigger();
        chosen = action;
    } else {
        chosen = state->widget.exec({screenPoint.x, screenPoint.y});
    }
    state->owner = previousOwner;
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

// Finds the first match, going through each submenu where it stands among the entries. Command 0
// finds nothing.
QAction* actionOf(HMENU menu, int command) {
    QAction* action = nullptr;
    window::forEachEntry(menu, [&](const window::MenuState::Entry& entry, HMENU) {
        if (command != 0 && entry.item.command == command && action == nullptr) action = entry.action;
    });
    return action;
}

}  // namespace tamrel
