// A window's relatives, text, slots and properties.
#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>

#include "src/peers.h"
#include "src/record.h"
#include "window/qt_drawing.h"

namespace tamrel {

using window::find;
using window::Placement;

namespace {

constexpr int kPictureSize = 32;

// The window that this one lies in; 0 for a top-level window.
HWND containerOf(HWND window) {
    // A top-level window's record holds its owner in `parent`, so the placement decides whether
    // that is a container.
    const auto record = find(window);
    return record && record->placement != Placement::TopLevel ? record->parent : HWND{0};
}

// Gives a copy of the field, or the field type's empty value for a stale handle; the simple
// getters below rely on this.
template <class Field>
Field fieldOf(HWND window, Field window::Record::*field) {
    const auto record = find(window);
    return record ? (*record).*field : Field{};
}

// Looks up without inserting, so reading an unset slot or property leaves the map unchanged.
template <class Map, class Key>
LPARAM valueIn(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

}  // namespace

HWND GetParent(HWND window) {
    return fieldOf(window, &window::Record::parent);
}
int GetDlgCtrlID(HWND window) {
    return fieldOf(window, &window::Record::id);
}
UINT GetWindowExStyle(HWND window) {
    return fieldOf(window, &window::Record::exStyle);
}

UINT GetWindowStyle(HWND window) {
    const auto record = find(window);
    if (!record) return 0;
    // The stored visible and disabled bits are ignored in favour of the present state. A stored
    // 0x50000000 (child, visible) reads 0x40000000 once the window is hidden, and 0x48000000 when
    // it is disabled as well. isHidden() tells the widget's own state, so a hidden parent does not
    // clear WS_VISIBLE.
    return (record->style & ~(WS_VISIBLE | WS_DISABLED)) | (record->outer->isHidden() ? 0 : WS_VISIBLE) |
           (IsWindowEnabled(window) ? 0 : WS_DISABLED);
}

HWND GetTopLevelWindow(HWND window) {
    while (const HWND container = containerOf(window)) window = container;
    // A stale handle has no container and comes out of the loop unchanged, so it is caught here.
    return find(window) ? window : HWND{0};
}

bool IsChild(HWND parent, HWND window) {
    // The climb starts at the container, so a window is not its own child, and a `parent` of 0
    // matches nothing.
    while ((window = containerOf(window)) != 0) {
        if (window == parent) return true;
    }
    return false;
}

std::vector<HWND> GetChildWindows(HWND parent) {
    std::vector<HWND> windows = fieldOf(parent, &window::Record::dependents);
    if (parent == 0) {
        for (const auto& record : window::allRecords()) windows.push_back(record->handle);
    }
    // Dependents include owned top-level windows, whose container is 0; they are dropped here. For
    // a `parent` of 0 the same test keeps just the top-level ones. The list is a copy, so a caller
    // may destroy windows while walking it.
    std::erase_if(windows, [parent](HWND window) { return containerOf(window) != parent; });
    return windows;
}

std::vector<HWND> GetDescendantWindows(HWND parent) {
    std::vector<HWND> windows;
    // Each child is followed by its own descendants: with children B and C, and D inside B, the
    // order is B, D, C.
    for (const HWND child : GetChildWindows(parent)) {
        windows.push_back(child);
        std::ranges::copy(GetDescendantWindows(child), std::back_inserter(windows));
    }
    return windows;
}

HWND GetDlgItem(HWND parent, int id) {
    const auto record = find(parent);
    // 0 is the id of windows that were given none, so a search for it would find an arbitrary one.
    // Among equal ids the first dependent wins.
    if (!record || id == 0) return 0;
    const auto found = std::ranges::find(record->dependents, id, GetDlgCtrlID);
    return found == record->dependents.end() ? HWND{0} : *found;
}

HWND FindWindow(std::string_view className, std::string_view title) {
    const auto matches = [&](const window::Announcement& window) {
        return (className.empty() || equalIgnoringCase(className, window.className)) &&
               (title.empty() || equalIgnoringCase(title, window.title));
    };
    // This program's windows come first; others are searched only when none of them matches.
    for (const HWND window : GetChildWindows(0)) {
        if (matches({window, GetClassName(window), GetWindowText(window)})) return window;
    }
    return window::findForeign(matches);
}

std::string GetClassName(HWND window) {
    if (const auto foreign = window::describeForeign(window)) return foreign->className;
    return fieldOf(window, &window::Record::windowClass).name;
}

bool IsWindowOfClass(HWND window, std::string_view className) {
    return IsWindow(window) && equalIgnoringCase(GetClassName(window), className);
}

std::string GetWindowText(HWND window) {
    if (const auto foreign = window::describeForeign(window)) return foreign->title;
    // A control is asked for its present text; the record's text serves windows without one.
    const Control* control = controlOf(window);
    return control != nullptr ? control->text() : fieldOf(window, &window::Record::text);
}

void SetWindowText(HWND window, std::string_view text) {
    // Sent as a message so that filters and the window's procedure see the change. The copy adds
    // the terminating null that a string_view may lack, and it dies with this statement, so a
    // receiver must copy what it keeps.
    if (find(window)) SendMessage(window, WM_SETTEXT, 0, toParam(std::string(text).c_str()));
}

void SetWindowIcon(HWND window, Icon icon) {
    QWidget* widget = widgetOf(window);
    if (auto* picture = qobject_cast<QLabel*>(widget)) {
        // The size is in logical pixels: at a ratio of 2 the pixmap has up to 64 device pixels a
        // side.
        picture->setPixmap(toQIcon(icon).pixmap({kPictureSize, kPictureSize}, picture->devicePixelRatioF()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setIcon(toQIcon(icon));
    } else if (widget != nullptr) {
        widget->setWindowIcon(toQIcon(icon));
    }
}

LPARAM GetWindowLong(HWND window, int slot) {
    const auto record = find(window);
    return record ? valueIn(record->extras, slot) : 0;
}

LPARAM SetWindowLong(HWND window, int slot, LPARAM value) {
    const auto record = find(window);
    // operator[] creates a missing slot as 0, so the first setting gives 0.
    return record ? std::exchange(record->extras[slot], value) : 0;
}

bool SetProp(HWND window, std::string_view name, LPARAM value) {
    const auto record = find(window);
    // Replaces an earlier value. A stored 0 reads the same as a missing property in GetProp.
    if (record) record->properties[std::string(name)] = value;
    return record != nullptr;
}

LPARAM GetProp(HWND window, std::string_view name) {
    const auto record = find(window);
    return record ? valueIn(record->properties, name) : 0;
}

LPARAM RemoveProp(HWND window, std::string_view name) {
    // Read before the erasure; 0 when the property or the window does not exist.
    const LPARAM value = GetProp(window, name);
    if (const auto record = find(window)) record->properties.erase(std::string(name));
    return value;
}

// Null when the window's widget is of another kind.
QMainWindow* mainWindowOf(HWND window) {
    return qobject_cast<QMainWindow*>(widgetOf(window));
}

}  // namespace tamrel
