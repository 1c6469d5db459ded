/*
 * Runs the dialogs that show records in a virtual list with buttons beside it. Clicks go to the
 * record operations that a derived dialog supplies, and showItem then reloads the list and sets
 * the buttons to suit the selection. The list box calls a static search function, which finds its
 * way back to the dialog through the control's parent.
 */
#include "list_dialog.h"

#include "swinv/swinv.h"

namespace tamrel::swinv {

ui::Buttons recordButtons(bool withPrint) {
    std::vector<ui::Node> buttons{ui::Button{kAddButton, "&Add..."}, ui::Button{kModifyButton, "&Modify..."},
                                  ui::Button{kDeleteButton, "&Delete"}};
    if (withPrint) buttons.push_back(ui::Button{kPrintButton, "&Print..."});
    return ui::Buttons(std::move(buttons));
}

void ListDialog::onInit() {
    // The source has to be in place before showItem, which makes the box read from it.
    box().setSource(source());
    VLISTCTLSEARCHSET(item(listId_), search);
    showItem(std::nullopt);
    focus(listId_);
}

void ListDialog::onClick(int id) {
    switch (id) {
    case kAddButton: return addRecord();
    case kModifyButton:
        if (const auto selected = selectedId(); selected && modifyRecord(*selected)) showItem(std::nullopt);
        return;
    case kDeleteButton: return deleteSelected();
    case kPrintButton: return printRecords();
    default: return;
    }
}

LRESULT ListDialog::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kFocusFirstLine) return LibraryDialog::onMessage(message, wParam, lParam);
    showItem(std::nullopt);
    focus(listId_);
    return 0;
}

std::optional<std::uint32_t> ListDialog::selectedId() const {
    const std::optional<VListItem> selection = box().selection();
    return selection ? std::optional(selection->id) : std::nullopt;
}

void ListDialog::showItem(const std::optional<VListItem>& item) {
    if (item)
        box().show(*item);
    else
        box().showFirst();
    // Judged after the reload, because an empty list leaves nothing selected.
    enable({kModifyButton, kDeleteButton}, selectedId().has_value());
}

void ListDialog::deleteSelected() {
    const std::optional<VListItem> selection = box().selection();
    if (!selection) return;
    // Taken while the record still exists to start from. For the first line it is empty, and
    // showItem then selects the new first line.
    const std::optional<VListItem> above = source().before(*selection);
    if (deleteRecord(selection->id)) showItem(above);
}

void ListDialog::search(HWND control, const char* text) {
    ListDialog* const dialog = Window::of<ListDialog>(GetParent(control));
    if (const std::optional<VListItem> found = dialog->source().search(text))
        dialog->showItem(found);
    else
        MessageBeep(MB_ICONINFORMATION);
}

}  // namespace tamrel::swinv
