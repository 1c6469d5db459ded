/*
 * Turns key presses into moves, selections and commands on a grid. onKey sorts the keys, and move
 * handles those that lead to another cell: destinationOf names a target that may lie outside the
 * table, the grid's selection methods clamp it, and reveal brings it into sight. The page keys
 * differ in that they scroll while their target is being worked out.
 */
#include "keyboard.h"

#include "window/message_box.h"

namespace tamrel::velss {
namespace {

// Turns a page and answers where that takes a cell. At either end, where nothing scrolls, it goes there.
CellAddress turnPage(Grid& grid, CellAddress cell, bool forward, bool sideways) {
    // The cell keeps its place on the screen by moving as far as the page did. With 100 rows and a
    // page of 20, a turn from top row 75 reaches 80, so a cell in row 77 goes to 82.
    const CellAddress before = grid.display.topLeft;
    const WPARAM code = forward ? SB_PAGEDOWN : SB_PAGEUP;
    if (sideways)
        grid.scrollHorizontally(code, 0);
    else
        grid.scrollVertically(code, 0);

    const auto axis = sideways ? &CellAddress::column : &CellAddress::row;
    const int distance = grid.display.topLeft.*axis - before.*axis;
    // INT32_MAX means the last row or column once the caller's target is clamped; nothing may be
    // added to it before that.
    cell.*axis = distance != 0 ? cell.*axis + distance : forward ? INT32_MAX : 0;
    return cell;
}

// Empty for a key that leads nowhere, which move then ignores. Control changes Home, End and the
// page keys, but not the arrows.
std::optional<CellAddress> destinationOf(Grid& grid, int key, CellAddress from) {
    const bool control = IsKeyDown(VK_CONTROL);
    switch (key) {
    case VK_UP: return CellAddress{from.row - 1, from.column};
    case VK_DOWN: return CellAddress{from.row + 1, from.column};
    case VK_LEFT: return CellAddress{from.row, from.column - 1};
    case VK_RIGHT: return CellAddress{from.row, from.column + 1};
    case VK_HOME: return control ? CellAddress{0, from.column} : CellAddress{from.row, 0};
    case VK_END: return control ? CellAddress{INT32_MAX, from.column} : CellAddress{from.row, INT32_MAX};
    case VK_PRIOR:
    case VK_NEXT: return turnPage(grid, from, key == VK_NEXT, control);
    }
    return std::nullopt;
}

// Whole columns cannot grow taller, nor whole rows wider.
bool goesAlongScope(TableScope scope, int key) {
    // Only the arrows are held back; Home, End and the page keys still extend such a selection.
    return scope == TableScope::kColumn ? key == VK_UP || key == VK_DOWN
                                        : scope == TableScope::kRow && (key == VK_LEFT || key == VK_RIGHT);
}

void move(Grid& grid, int key) {
    const bool extends = IsKeyDown(VK_SHIFT);
    // Checked before destinationOf, which may already scroll.
    if (extends && goesAlongScope(grid.display.scope, key)) return MessageBeep();
    const auto destination = destinationOf(grid, key, extends ? grid.display.end : grid.display.current);
    if (!destination) return;
    // The current cell's frame goes with the selection's end, while the anchor stays.
    if (extends) {
        // Set before the selection is extended, because that call writes the position text from
        // the current cell.
        grid.display.current = grid.table.clamped(*destination);
        grid.extendSelectionTo(*destination);
    } else
        grid.select(*destination);
    grid.reveal(*destination);
}

void onSpace(Grid& grid) {
    const bool row = IsKeyDown(VK_SHIFT);
    const bool column = IsKeyDown(VK_CONTROL);
    if (!row && !column) {
        grid.openCell();
        // openCell may have selected the whole row, so the selection is brought back to the one
        // cell.
        return grid.select(grid.display.current);
    }
    // Shift asks for the row and Control for the column. Both together select everything, and so
    // does one after the other: Shift+Space sets the row scope, and Control+Space then completes
    // it.
    if ((row || grid.display.scope == TableScope::kRow) &&
        (column || grid.display.scope == TableScope::kColumn))
        return grid.selectEverything();
    grid.select(grid.display.current, row ? TableScope::kRow : TableScope::kColumn);
}

void onControlKey(Grid& grid, int key) {
    switch (key) {
    case VK_INSERT:
    case 'C': return grid.copy();
    case VK_OEM_2: return grid.selectEverything();
    case 'L':
        // Other tables have letters as their headings anyway, so the flag stays false for them.
        grid.display.showsColumnLetters = grid.table.isDatabase && !grid.display.showsColumnLetters;
        return grid.refresh();
    // A key press brings no mouse position, so the menu opens a little way inside the window.
    case 'P': {
        const Layout layout = grid.layout();
        return grid.showPopupMenu(
            {layout.cells.left + 2 * layout.charWidth, layout.topBarHeight + 2 * layout.rowHeight});
    }
    default: return move(grid, key);
    }
}

}  // namespace

// Tab goes to the parent even from an empty table. Space is tested before Control, so that
// Control+Space reaches onSpace. With cells present, a key that does nothing here still posts
// kTableChanged.
void onKey(Grid& grid, int key, LPARAM details) {
    if (key == VK_TAB) return grid.notifyParent(kTabPressed, details);
    if (!grid.table.hasCells()) return;
    if (key == VK_RETURN)
        grid.openCell();
    else if (key == VK_SPACE)
        onSpace(grid);
    else if (IsKeyDown(VK_CONTROL))
        onControlKey(grid, key);
    else
        move(grid, key);
    grid.notifyParent(kTableChanged);
}

}  // namespace tamrel::velss
