// What the library's dialogs have in common.
#pragma once

#include <cstdint>

#include "base/text.h"
#include "window/dialog.h"

namespace tamrel::swinv {

constexpr int kHelpButton = 60000;

enum HelpContext : std::uint16_t {
    kPublisherListHelp = 100,
    kPublisherEditorHelp = 101,
    kApplicationListHelp = 102,
    kApplicationEditorHelp = 103,
    kPrintHelp = 105,
    kBrowserHelp = 130,
};

void showHelp(HWND owner, HelpContext context);

/// Has a help context, and does not let the desktop's session end under it.
class LibraryDialog : public Dialog {
protected:
    LibraryDialog(DialogTemplate layout, HelpContext help) : Dialog(std::move(layout)), help_(help) {}

    void onHelp() override { showHelp(handle(), help_); }
    void onActivate() override;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    void showField(int id, std::string_view oem) { setText(id, oemToAnsi(oem)); }
    template <std::size_t Size>
    void takeField(int id, FixedText<Size>& field) const {
        field.assignCut(ansiToOem(text(id)));
    }

private:
    HelpContext help_;
};

}  // namespace tamrel::swinv
