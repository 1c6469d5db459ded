// What the list of publishers and the list of applications have in common.
#pragma once

#include <cstdint>
#include <optional>

#include "library_dialog.h"
#include "list_sources.h"

namespace tamrel::swinv {

enum ListDialogControl {
    kPublisherList = 100,
    kAddButton = 101,
    kModifyButton = 102,
    kDeleteButton = 103,
    kApplicationList = 111,
    kMainOnlyCheck = 139,
    kPrintButton = 142,
};

/// Sent to a list dialog, puts the focus on the first line.
constexpr UINT kFocusFirstLine = WM_USER + 1;

/// The buttons beside a list.
ui::Buttons recordButtons(bool withPrint);

class ListDialog : public LibraryDialog {
protected:
    ListDialog(DialogTemplate layout, HelpContext help, int listId)
        : LibraryDialog(std::move(layout), help), listId_(listId) {}

    virtual SearchableSource& source() = 0;
    virtual void addRecord() = 0;
    /// Both answer whether the record was changed.
    virtual bool modifyRecord(std::uint32_t id) = 0;
    virtual bool deleteRecord(std::uint32_t id) = 0;
    virtual void printRecords() = 0;

    void onInit() override;
    void onClick(int id) override;
    void onDoubleClick(int /*list*/) override { onClick(kModifyButton); }
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::optional<std::uint32_t> selectedId() const;
    /// Reads the list anew and selects the item, or else the first.
    void showItem(const std::optional<VListItem>& item);

private:
    static void search(HWND control, const char* text);

    VirtualListControl box() const { return VirtualListControl(item(listId_)); }
    void deleteSelected();

    int listId_;
};

}  // namespace tamrel::swinv
