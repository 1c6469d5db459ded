// The tree control. Each item has a key of the caller's choice, unique and not empty, by which it is known.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/dialog_template.h"
#include "window/icon.h"

namespace tamrel {

constexpr std::string_view kTreeClass = "Velgui:TreeControl:7:WIN";

namespace ui {

struct TAMREL_API Tree : CustomElement<Tree> {
    explicit Tree(int id);
};

}  // namespace ui

// What the user does to the tree; nothing that the program does is reported. Each may be left out, and each
// may show dialogs and change or refill the tree.
struct TreeHandlers {
    // Asked before another item is selected and before a drop; false refuses.
    std::function<bool()> mayChange{};
    // Dialog::onChange follows.
    std::function<void(const std::string& key)> selected{};
    // An item was dragged onto one that is neither its parent nor in its own branch. True moves it there.
    // Without this handler nothing can be dragged.
    std::function<bool(const std::string& key, const std::string& newParent)> dropped{};
};

// A view of the handle, like those of window/controls.h. A key that no item has changes nothing.
class TAMREL_API TreeControl {
public:
    explicit TreeControl(HWND window) : window_(window) {}

    HWND handle() const { return window_; }
    void setHandlers(TreeHandlers handlers) const;

    // Adds the last child of `parent`, or a top item when there is no such item. False when the key is taken.
    bool add(std::string_view parent, std::string_view key, std::string_view text, Icon icon = {}) const;
    // Removes the item with its branch. If the selection was in it, nothing is selected.
    bool remove(std::string_view key) const;
    void clear() const;

    bool contains(std::string_view key) const;
    // From top to bottom, each item before its children.
    std::vector<std::string> keys() const;
    // Empty for a top item.
    std::string parent(std::string_view key) const;
    std::string text(std::string_view key) const;
    void setText(std::string_view key, std::string_view text) const;

    std::optional<std::string> selection() const;
    // Also brings the item into view.
    bool select(std::string_view key) const;
    // In the control's client area; empty for an item in a closed branch.
    Rect itemRect(std::string_view key) const;

private:
    HWND window_;
};

}  // namespace tamrel
