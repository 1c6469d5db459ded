// The tabbed dialog.
//
//     GeneralPage general(settings);
//     MessagesPage messages(settings);
//     Gui_PropSheetRun(owner, "Metering", {&general, &messages});
//
// OK, Cancel and Help belong to the sheet, so a page's template has none. A sheet with other buttons, or
// with more than its pages, derives from PropertySheet and puts a PageArea into a template of its own.
#pragma once

#include <string>
#include <vector>

#include "base/export.h"
#include "window/dialog.h"

namespace tamrel {

class PropertySheet;

// One page. All pages are made (onInit) when the sheet opens, and live until it closes. The template's icon
// stands on the tab, and its title is the tab's tool tip. Help goes to onHelp of the page in front, and
// end() closes the sheet (Gui_PropSheetEnd).
class TAMREL_API PropertyPage : public Dialog {
public:
    PropertyPage(std::string tab, DialogTemplate layout);

protected:
    // The page came to the front, or what it shows was replaced (PropertySheet::reload).
    virtual void onEnter() {}
    // The user is about to turn away from what the page shows. False, after saying why, keeps it in front.
    virtual bool onLeave() { return true; }
    // OK or Apply. False, after saying why, keeps the sheet open with this page in front.
    virtual bool onApply() { return true; }

    // From onInit to onDestroy.
    PropertySheet& sheet() const { return *sheet_; }

private:
    friend class PropertySheet;

    std::string tab_;
    PropertySheet* sheet_ = nullptr;
    bool visited_ = false;
};

// The pages to which OK and Apply go.
enum class AppliesTo {
    kVisitedPages,  // in the order of their tabs, until one refuses
    kFrontPage,
};

constexpr int kPageAreaId = 5;

namespace ui {

// The place of the tabs and pages in a sheet's template.
struct TAMREL_API PageArea : CustomElement<PageArea> {
    PageArea();
};

}  // namespace ui

class TAMREL_API PropertySheet : public Dialog {
public:
    // The pages above OK, Cancel and Help.
    explicit PropertySheet(std::string title, AppliesTo scope = AppliesTo::kVisitedPages);
    explicit PropertySheet(DialogTemplate layout, AppliesTo scope = AppliesTo::kVisitedPages);

    // Before run(). The page must outlive the run.
    void add(PropertyPage& page);

    // The index of the page in front.
    int front() const { return front_; }
    // As a click on its tab; false when the page in front refuses to be left. Before run(), chooses the
    // first page to show.
    bool turnTo(int page);

    // Whether the page in front gives up what it shows (onLeave): ask before replacing what the pages edit.
    bool mayLeave();
    // Has the page in front show it anew (onEnter). The others do when their turn comes.
    void reload();
    // What OK does before it closes the sheet; false when a page refused.
    bool apply();
    // As the OK button.
    void confirm() { onOk(); }
    // Sends every page a message (Gui_PropSheetNotifyPages).
    void notifyPages(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    // Makes the pages and enters the first; an override calls it.
    void onInit() override;
    void onOk() override;
    void onHelp() override;

private:
    PropertyPage* frontPage() const;
    void bringToFront(int page);

    std::vector<PropertyPage*> pages_;
    AppliesTo scope_;
    int front_ = 0;
};

// Runs a plain sheet. Gives IDOK, IDCANCEL, what a page ended it with, or Dialog::kFailed.
TAMREL_API int Gui_PropSheetRun(HWND owner, std::string title, const std::vector<PropertyPage*>& pages,
                                AppliesTo scope = AppliesTo::kVisitedPages);

}  // namespace tamrel
