// The viewer's pop-up menu, and the state of the viewer's commands in a host's menu.

#include "registry.h"
#include "viewer/viewer.h"
#include "window/menu.h"
#include "window/message_box.h"
#include "window/window.h"

namespace tamrel {
namespace {

// What a viewer window can do at this moment. Nothing, for a handle that is no window.
class Abilities {
public:
    explicit Abilities(HWND viewer)
        : exists_(IsWindow(viewer)),
          capabilities_(static_cast<std::uint16_t>(SendMessage(viewer, VWM_GETCAPS))),
          flags_(static_cast<std::uint32_t>(SendMessage(viewer, VWM_GETVIEWFLAGS))) {}

    bool can(std::uint16_t capability) const { return (capabilities_ & capability) != 0; }
    bool has(std::uint32_t viewFlag) const { return (flags_ & viewFlag) != 0; }

    bool isEnabled(ViewerCommand command) const {
        switch (command) {
        case kViewerSetCurrent: return exists_;
        case kViewerCopy: return can(kCapCopy);
        case kViewerSelectAll: return can(kCapSelectAll);
        case kViewerFind: return can(kCapFind);
        case kViewerFindPrevious: return can(kCapFindPrevious);
        case kViewerFindNext: return can(kCapFindNext);
        case kViewerGoto: return can(kCapGoto);
        case kViewerFont: return can(kCapTextLike) && (!has(kViewFormatted) || has(kViewDraft));
        case kViewerDraft: return can(kCapTextLike) && has(kViewFormatted);
        case kViewerColumnSelect: return can(kCapColumnSelect);
        case kViewerOemText: return can(kCapOemText);
        case kViewerFrameToImage: return can(kCapFrameToImage);
        case kViewerImageToFrame: return can(kCapImageToFrame);
        default: return true;
        }
    }

    bool isChecked(ViewerCommand command) const {
        switch (command) {
        case kViewerDraft: return can(kCapTextLike) && has(kViewDraft);
        case kViewerColumnSelect: return can(kCapColumnSelect) && has(kViewColumnSelect);
        case kViewerOemText: return has(kViewOemText);
        case kViewerFrameToImage: return can(kCapFrameToImageOn);
        case kViewerImageToFrame: return can(kCapImageToFrameOn);
        default: return false;
        }
    }

private:
    bool exists_;
    std::uint16_t capabilities_;
    std::uint32_t flags_;
};

void fillPopupMenu(Menu& menu, const Abilities& view) {
    const auto add = [&](ViewerCommand command, std::string_view text) {
        menu.add(command, text,
                 (view.isEnabled(command) ? 0 : MF_GRAYED) | (view.isChecked(command) ? MF_CHECKED : 0));
    };

    if (view.can(kCapOffersCopy)) add(kViewerCopy, "&Copy\tCtrl+Ins");
    menu.addSeparator();
    if (view.can(kCapTextLike)) {
        add(kViewerFind, "&Find...");
        add(kViewerFindNext, "Find &Next");
        add(kViewerFindPrevious, "Find &Prev");
        menu.addSeparator();
        if (view.can(kCapGoto)) add(kViewerGoto, "&Goto...");
        menu.addSeparator();
        add(kViewerFont, "F&ont...");
        if (view.has(kViewFormatted)) add(kViewerDraft, "D&raft Mode");
        menu.addSeparator();
        if (view.can(kCapColumnSelect)) add(kViewerColumnSelect, "Co&lumn Select Mode");
    } else {
        if (view.can(kCapFrameToImage) && view.has(kViewOffersFrameToImage))
            add(kViewerFrameToImage, "F&rame To Image");
        if (view.can(kCapImageToFrame)) add(kViewerImageToFrame, "&Image To Frame");
    }
    menu.addSeparator();
    if (!view.has(kViewNoViewerChoice)) add(kViewerSetCurrent, "Set C&urrent Viewer...");
    if (!view.has(kViewTable)) return;

    menu.addSeparator();
    add(kViewerTableOptions, "&Table View Options...");
    if (view.has(kViewOffersFields)) add(kViewerFields, "Fi&elds...");
    if (view.has(kViewOffersQuery)) {
        add(kViewerQuery, "&Query...");
        add(kViewerSort, "&Sort...");
    }
}

}  // namespace

int VWRPOPUPMENU(HWND viewer, HWND owner, const Point* point) {
    const Abilities view(viewer);
    viewer::ParserRegistry::instance().load(viewer);
    if (!point || !IsWindow(viewer) || view.has(kViewNoPopupMenu)) {
        MessageBeep();
        return 0;
    }
    Menu menu;
    fillPopupMenu(menu, view);
    const WNDPROC hostsProcedure = VWRSUBCLASSOLDVWR(viewer, nullptr);
    TrackPopupMenu(menu.handle(), ClientToScreen(viewer, *point), owner);
    if (hostsProcedure) VWRSUBCLASSOLDVWR(viewer, hostsProcedure);
    return 0;
}

int VWRENABLEMENUITEMS(HWND frame, HWND viewer) {
    const HMENU menu = GetMenu(frame);
    if (!menu) return 0;
    const Abilities view(viewer);
    for (const ViewerCommand command :
         {kViewerSetDefault, kViewerSetCurrent, kViewerCopy, kViewerSelectAll, kViewerFind,
          kViewerFindPrevious, kViewerFindNext, kViewerGoto, kViewerFont})
        EnableMenuItem(menu, command, view.isEnabled(command));
    for (const ViewerCommand command :
         {kViewerDraft, kViewerColumnSelect, kViewerOemText, kViewerFrameToImage, kViewerImageToFrame}) {
        EnableMenuItem(menu, command, view.isEnabled(command));
        CheckMenuItem(menu, command, view.isChecked(command));
    }
    return 1;
}

}  // namespace tamrel
