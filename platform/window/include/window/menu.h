// Menu bars and pop-up menus.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

constexpr UINT MF_GRAYED = 0x01;
constexpr UINT MF_CHECKED = 0x08;

// Owns a menu and its submenus. A chosen item is posted as WM_COMMAND to the menu's window.
class TAMREL_API Menu {
public:
    Menu();
    ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // "&" marks the mnemonic. A key after a tab, as in "&Open...\tCtrl+O", is the item's shortcut.
    Menu& add(int command, std::string_view text, UINT flags = 0, Icon icon = {});
    // Separators at either end of a menu or next to each other do not show.
    Menu& addSeparator();
    // Gives the new submenu.
    Menu& addSubmenu(std::string_view text);
    // Renames a submenu. Without a title it is hidden.
    void setTitle(std::string_view text);
    void clear();

    HMENU handle() const { return handle_; }

private:
    HMENU handle_;
    std::vector<std::unique_ptr<Menu>> submenus_;
};

struct MenuItem {
    int command = 0;     // 0 for a separator or submenu
    std::string text{};  // as it was given; empty for a separator
    bool enabled = true;
    bool checked = false;
    HMENU submenu = 0;
};

TAMREL_API std::vector<MenuItem> GetMenuItems(HMENU menu);
// Both search the submenus too, and give false when no item has the command.
TAMREL_API bool EnableMenuItem(HMENU menu, int command, bool enable);
TAMREL_API bool CheckMenuItem(HMENU menu, int command, bool check);

// Makes the menu the bar of a top-level window, 0 takes the bar away. The bar follows the menu's changes.
TAMREL_API bool SetMenu(HWND window, HMENU menu);
TAMREL_API HMENU GetMenu(HWND window);

// Shows the menu at a point of the screen and waits. Posts the chosen command to `owner` and gives it; 0 for
// none.
TAMREL_API int TrackPopupMenu(HMENU menu, Point screenPoint, HWND owner);

}  // namespace tamrel
