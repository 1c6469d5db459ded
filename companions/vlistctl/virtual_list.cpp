/*
 * Presents a Qt list view as a Win32 control that is created from an element and driven through
 * its window handle. The element registers the window class and packs the headers into the window
 * text, from which createWidget splits them again. The methods of the control look up the box from
 * the handle at each call, and do nothing or answer empty when there is none.
 */
#include "vlistctl/virtual_list.h"

#include "base/text.h"
#include "list_view.h"
#include "window/controls.h"
#include "window/qt_bridge.h"

namespace tamrel {
namespace {

// The headers travel as the window's text.
constexpr std::string_view kHeaderSeparator = "\t";

class VirtualListBox : public Control {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec& spec) override {
        const QStringList headers =
            toQString(spec.text).split(toQString(kHeaderSeparator), Qt::SkipEmptyParts);
        view_ = new vlistctl::ListView(parent, headers);
        // The view's callbacks become the list box codes that isChange and isDoubleClick
        // recognise.
        view_->onSelected = [this] { notify(LBN_SELCHANGE); };
        view_->onOpened = [this] { notify(LBN_DBLCLK); };
        return view_;
    }

    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Characters above the space are sent back to this window as WM_CHARTOITEM, whose result
        // becomes the answer.
        if (message == WM_CHAR && wParam > ' ') return SendMessage(handle(), WM_CHARTOITEM, wParam, lParam);
        // The view holds only a pointer to the source, so it is made to let go when the window
        // ends.
        if (message == WM_DESTROY) view_->setSource(nullptr);
        return {};
    }

    bool isChange(int code) const override { return code == LBN_SELCHANGE; }
    bool isDoubleClick(int code) const override { return code == LBN_DBLCLK; }

    vlistctl::ListView& view() const { return *view_; }

private:
    vlistctl::ListView* view_ = nullptr;
};

const vlistctl::Viewport* viewportOf(HWND window) {
    const auto* const box = controlOf<VirtualListBox>(window);
    // The pointer leads into the view, so callers use it at once and copy what they return.
    return box != nullptr && box->view().viewport() ? &*box->view().viewport() : nullptr;
}

}  // namespace

ui::VirtualList::VirtualList(int id, const std::vector<std::string>& headers)
    : CustomElement(std::string(kVirtualListClass), id, join(headers, kHeaderSeparator)) {
    constexpr int kUsualLines = 14;
    constexpr int kUsualColumnWidth = 36;
    RegisterControlClass<VirtualListBox>(kVirtualListClass);
    node_.lines = kUsualLines;
    // Two headers give a width of 72; no headers still give the 36 of one column.
    node_.width = kUsualColumnWidth * std::max(static_cast<int>(headers.size()), 1);
}

void VirtualListControl::setSource(VListSource& source) const {
    if (const auto* const box = controlOf<VirtualListBox>(window_)) box->view().setSource(&source);
}

void VirtualListControl::showFirst() const {
    if (const auto* const box = controlOf<VirtualListBox>(window_))
        box->view().change(&vlistctl::Viewport::showFirst);
}

void VirtualListControl::show(const VListItem& item) const {
    if (const auto* const box = controlOf<VirtualListBox>(window_))
        box->view().change([&item](vlistctl::Viewport& view) { view.show(item); });
}

std::optional<VListItem> VirtualListControl::selection() const {
    const vlistctl::Viewport* const view = viewportOf(window_);
    return view == nullptr ? std::nullopt : view->selection();
}

std::vector<VListItem> VirtualListControl::linesInView() const {
    const vlistctl::Viewport* const view = viewportOf(window_);
    if (view == nullptr) return {};
    return {view->lines().begin(), view->lines().end()};
}

}  // namespace tamrel
