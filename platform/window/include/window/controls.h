// The standard controls, as typed views of their handles. A view is cheap to copy, and on a handle that is
// stale or of another kind it reads as empty and changes nothing.
//
// A control notifies its parent with WM_COMMAND of what the user does, never of what the program does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/types.h"

namespace tamrel {

constexpr int BN_CLICKED = 0;
constexpr int EN_SETFOCUS = 0x0100;
constexpr int EN_KILLFOCUS = 0x0200;
constexpr int EN_CHANGE = 0x0300;
constexpr int LBN_SELCHANGE = 1;
constexpr int LBN_DBLCLK = 2;
constexpr int CBN_SELCHANGE = 1;
constexpr int CBN_SETFOCUS = 3;
constexpr int CBN_EDITCHANGE = 5;
constexpr int CBN_DROPDOWN = 7;

// What WM_COMPAREITEM points to. The answer is negative, zero or positive, as for strings.
struct COMPAREITEMSTRUCT {
    LPARAM itemData1 = 0;
    LPARAM itemData2 = 0;
};

// A check box or radio button.
TAMREL_API bool IsButtonChecked(HWND button);
TAMREL_API void CheckButton(HWND button, bool check);

// An edit field, or the one inside another control. In a text of several lines, CR LF parts the lines.
class TAMREL_API EditControl {
public:
    static constexpr int kEnd = -1;

    explicit EditControl(HWND window) : window_(window) {}

    HWND handle() const { return window_; }
    // The most characters that the user may enter. A longer text that the program sets is kept whole.
    void setLimit(int characters) const;
    void setReadOnly(bool readOnly) const;
    // Selects the characters from `first` up to `last`, and leaves the caret at `last`.
    void select(int first = 0, int last = kEnd) const;
    void setCaret(int position) const { select(position, position); }
    int caret() const;
    std::string selectedText() const;

private:
    HWND window_;
};

// A list box or combo box: items with a text, a value as wide as a pointer, and perhaps an icon.
//
// Tabs in a text part the columns of a list that has several. The parent gets WM_DELETEITEM for each item
// with a value other than 0 that leaves the list, also when the list is destroyed.
class TAMREL_API ListControl {
public:
    static constexpr int kNone = -1;

    explicit ListControl(HWND window) : window_(window) {}

    HWND handle() const { return window_; }
    int count() const;

    // Adds at the end or, in a sorted list, in its place: by text ignoring case, or by WM_COMPAREITEM when
    // the text is empty. Gives the item's index.
    int add(std::string_view text, LPARAM data = 0, Icon icon = {}) const;
    int insert(int index, std::string_view text, LPARAM data = 0, Icon icon = {}) const;
    void remove(int index) const;
    void clear() const;

    std::string text(int index) const;
    std::vector<std::string> texts() const;
    LPARAM data(int index) const;
    void setIcon(int index, Icon icon) const;

    // The first match, or kNone. Case is ignored; a prefix is sought from the item after `after`, wrapping.
    int find(std::string_view text) const;
    int findPrefix(std::string_view prefix, int after = kNone) const;
    int findData(LPARAM data) const;

    // The first selected item, or kNone.
    int selection() const;
    std::vector<int> selections() const;
    std::string selectedText() const { return text(selection()); }
    std::optional<LPARAM> selectedData() const {
        const int index = selection();
        return index == kNone ? std::nullopt : std::optional(data(index));
    }
    // Selects this item alone and scrolls to it. An index that no item has selects nothing and gives false.
    bool select(int index) const;
    bool selectData(LPARAM data) const { return select(findData(data)); }
    // Adds to or takes from the selection of a list that allows several.
    void setSelected(int index, bool selected) const;

    // Opens a combo box.
    void dropDown() const;

private:
    HWND window_;
};

}  // namespace tamrel
