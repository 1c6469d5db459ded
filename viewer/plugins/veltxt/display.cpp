#include "display.h"

#include "base/text.h"
#include "clipboard.h"
#include "embedded_objects.h"
#include "keyboard.h"
#include "painter.h"
#include "viewer/plugin.h"
#include "viewer/settings.h"
#include "viewer/viewer.h"

namespace tamrel::veltxt {
namespace {

// Set by a parser for its own purposes, and gone with the document.
constexpr std::uint32_t kViewParsersFlag = 0x00010000;

}  // namespace

Display::Display(HWND viewer, TxtVIEWREC& record) : view_(viewer, record) {
    const VWRSETTINGS settings = viewer::storedSettings();
    oemText_ = settings.moreFlags & VWRSETTINGS::kOemText;
    view_.columnMode = settings.flags & VWRSETTINGS::kColumnSelect;
    view_.lines.setDraft(settings.flags & VWRSETTINGS::kDraft);
    view_.caretMode = !view_.hasViewFlag(kViewNoCaret);
    record.fileInfo->addViewFlags(kViewText | (oemText_ ? kViewOemText : 0) |
                                  (view_.columnMode ? kViewColumnSelect : 0) |
                                  (view_.lines.isDraft() ? kViewDraft : 0));
}

void Display::start() {
    if (!view_.hasViewFlag(kViewFormatted)) view_.lines.setDraft(true);
    regenerate();
}

void Display::stop() {
    view_.fileInfo()->removeViewFlags(kViewFormatted | kViewArchiveListing | kViewParsersFlag | kViewText);
    view_.lines.record()->userFont = nullptr;
    copier_.cancel();
    view_.lines.detach();
    view_.dropCaret();
    mouse_.cancel();
    forgetOpenedObject(view_);
}

LRESULT Display::askParser(UINT message) const {
    return SendMessage(viewer::parserWindowOf(view_.window), message);
}

bool Display::parserWantsFixedPitch() const {
    return askParser(VWM_GETFONTFLAGS) & kFontFixedPitchOnly;
}

std::uint16_t Display::capabilities() {
    auto capabilities = static_cast<std::uint16_t>(askParser(VWM_GETCAPS) & ~kCapCopy);
    if (!isReady()) return capabilities;
    capabilities |= kCapFind | kCapColumnSelect | kCapOffersCopy | kCapSelectAll;
    if (view_.selection()) capabilities |= kCapCopy;
    if (finder_.canRepeat()) capabilities |= kCapFindPrevious | kCapFindNext;
    return capabilities;
}

void Display::paint() {
    if (view_.lines.isRequesting()) return view_.lines.postponePaint();
    {
        PaintCanvas canvas(view_.window);
        veltxt::paint(view_, canvas);
        if (!mouse_.band().empty()) canvas.invertFrame(mouse_.band());
    }
    view_.updateCaret();
}

void Display::loseFocus() {
    mouse_.cancel();
    view_.dropCaret();
    view_.selectPicture({});
}

LRESULT Display::showPopupMenu(Point point) {
    view_.selectPicture({});
    if (view_.hasViewFlag(kViewNoPopupMenu) || mouse_.isInMargin()) return 0;
    const HWND host = view_.fileInfo()->notifyWindow;
    BringWindowToTop(GetParent(view_.window));
    SetFocus(view_.window);
    VWRPOPUPMENU(view_.window, IsWindow(host) ? host : view_.window, &point);
    return 1;
}

LRESULT Display::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (view_.lines.isRequesting()) return DefWindowProc(view_.window, message, wParam, lParam);
    switch (message) {
    case WM_SIZE: view_.viewport.refresh(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETFOCUS:
        mouse_.ignoreNextClick(true);
        view_.updateCaret();
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(static_cast<std::uint64_t>(lParam)) != HTCLIENT) break;
        if (copier_.isCopying()) {
            SetCursor(IDC_APPSTARTING);
            return 1;
        }
        if (!mouse_.isInMargin()) break;
        SetCursor(IDC_HAND);
        return 1;
    case WM_MOUSEACTIVATE: view_.viewport.resetLineStep(); break;
    case WM_KEYDOWN: onKey(view_, copier_, static_cast<int>(wParam)); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL: onScroll(message, wParam, lParam); return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: mouse_.onMessage(message, pointFromParam(lParam)); return 0;
    case WM_TIMER:
        if (wParam == Copier::kTimer)
            copier_.onTimer();
        else
            mouse_.shrinkBand();
        return 0;
    case VWM_GETFONTFLAGS: return askParser(message);
    }
    if (message < WM_USER) return DefWindowProc(view_.window, message, wParam, lParam);
    onCommandMessage(message, wParam, lParam);
    return 0;
}

void Display::onCommandMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case VWM_FIND: return finder_.ask();
    case VWM_FINDPREV:
    case VWM_FINDNEXT:
        SetFocus(view_.window);
        return finder_.find(message == VWM_FINDNEXT ? Direction::kForward : Direction::kBackward);
    case VWM_SETSEARCHTEXT:
        if (const Atom text = Atom::adopt(wParam)) finder_.setText({text.text(), (lParam & 1) != 0});
        return;
    case VWM_COPY: return copier_.copySelection(fromParam<CopyTarget>(lParam));
    case VWM_SELECTALL: return view_.selectAll();
    case VWM_SETVIEWFLAGS: return applyViewFlags();
    case VWM_FONTDIALOG: return offerStoredFont();
    case VWM_SETFONT: return applyFont();
    case VWM_SETWINDOWFONT:
        if (lParam == 0) return;
        windowFont_ = *fromParam<const Font>(lParam);
        view_.lines.record()->userFont = &windowFont_;
        return applyFont();
    case VWM_SETTITLE: return view_.setDocumentStatus(tamrel::textOf(fromParam<const char>(lParam)));
    case VWM_OBJECTWINDOW: return adoptObjectWindow(static_cast<HWND>(wParam));
    }
}

void Display::onScroll(UINT message, WPARAM code, LPARAM thumb) {
    if (thumb == kScrolledByWheel) view_.viewport.resetLineStep();
    mouse_.ignoreNextClick(false);
    view_.resetStatus();
    if (message == WM_HSCROLL)
        view_.viewport.scrollHorizontally(code, static_cast<int>(thumb));
    else
        view_.viewport.scrollVertically(code, static_cast<int>(thumb));
}

void Display::offerStoredFont() {
    const VWRSETTINGS settings = viewer::storedSettings();
    const Font& stored = parserWantsFixedPitch() ? settings.fixed.font : settings.text.font;
    if (stored.height != 0) view_.fileInfo()->font = stored;
}

void Display::applyFont() {
    VWRSETTINGS settings;
    settings.fixed.font = settings.text.font = view_.fileInfo()->font;
    VWRCONFIGSET(&settings, 0, parserWantsFixedPitch() ? kStoreFixedFont : kStoreTextFont);
    askParser(VWM_SETFONT);
    regenerate();
}

void Display::applyViewFlags() {
    const bool wasOemText = std::exchange(oemText_, view_.hasViewFlag(kViewOemText));
    view_.columnMode = view_.hasViewFlag(kViewColumnSelect);
    view_.caretMode = !view_.hasViewFlag(kViewNoCaret);
    const bool draft = view_.hasViewFlag(kViewDraft) || !view_.hasViewFlag(kViewFormatted) ||
                       (view_.caretMode && view_.hasViewFlag(kViewFixedSystemFont | kViewVariableSystemFont));
    if (draft != view_.lines.isDraft() || oemText_ != wasOemText) {
        view_.lines.setDraft(draft);
        regenerate();
    }
    view_.updateCaret();
}

void Display::regenerate() {
    view_.select({});
    view_.lines.request(LineRequest::kRegenerate, view_.viewport.top());
    view_.viewport.refresh();
    view_.updateCaret();
}

}  // namespace tamrel::veltxt
