#pragma once

// Letting the user choose a parser: for the file in a window, or for files of unknown types.

#include <utility>

#include "velgui/property_sheet.h"
#include "viewer/viewer.h"
#include "window/atoms.h"

namespace tamrel::viewer {

/// A dialog or a page whose behaviour is that of VWRPARSERSELDLGPROC.
template <class Base>
class ParserSelection : public Base {
public:
    template <class... Arguments>
    explicit ParserSelection(const VWRPARSERSEL& selection, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), selection_(selection) {}
    ~ParserSelection() override {
        GlobalDeleteAtom(selection_.chosen);
        GlobalDeleteAtom(selection_.current);
    }

protected:
    void onInit() override { VWRPARSERSELDLGPROC(this->handle(), WM_INITDIALOG, 0, toParam(&selection_)); }
    void onActivate() override { VWRPARSERSELDLGPROC(this->handle(), WM_ACTIVATE, WA_ACTIVE, 0); }
    void onHelp() override { command(IDHELP); }
    void command(int id) { VWRPARSERSELDLGPROC(this->handle(), WM_COMMAND, static_cast<WPARAM>(id), 0); }

private:
    VWRPARSERSEL selection_;
};

class ParserSelectionPage : public ParserSelection<PropertyPage> {
public:
    ParserSelectionPage(VWRPARSERSEL::Kind kind, HWND viewer);

private:
    bool onApply() override;
    void onDoubleClick(int) override { sheet().confirm(); }
};

}  // namespace tamrel::viewer
