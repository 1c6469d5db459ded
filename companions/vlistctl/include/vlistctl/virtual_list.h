// The virtual list box: a list of any length that holds only the lines in view, and asks its source for them
// one at a time.
//
// Selecting leads to Dialog::onChange and a double click to Dialog::onDoubleClick. A typed character is sent
// to the box as WM_CHARTOITEM, where a subclass can start a search.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/export.h"
#include "window/dialog_template.h"

namespace tamrel {

constexpr std::string_view kVirtualListClass = "VELGUI:VListctl";

namespace ui {

struct TAMREL_API VirtualList : CustomElement<VirtualList> {
    // With headers the list has a column under each; without, one column.
    explicit VirtualList(int id, const std::vector<std::string>& headers = {});
};

}  // namespace ui

struct VListItem {
    std::uint32_t id = 0;              // tells the item from all others
    std::string key{};                 // by which the source finds it again; the list rises by it, case aside
    std::vector<std::string> texts{};  // one for each column
};

// Each request gives nothing when there is no such item.
class VListSource {
public:
    virtual ~VListSource() = default;

    virtual std::optional<VListItem> first() = 0;
    virtual std::optional<VListItem> last() = 0;
    virtual std::optional<VListItem> before(const VListItem& item) = 0;
    virtual std::optional<VListItem> after(const VListItem& item) = 0;

    // These two serve the scroll bar alone, so estimates will do.
    virtual int count() = 0;
    virtual std::optional<VListItem> atPercent(int percent) = 0;
};

// A view of the handle, like those of window/controls.h.
class TAMREL_API VirtualListControl {
public:
    explicit VirtualListControl(HWND window) : window_(window) {}

    HWND handle() const { return window_; }

    // Fills the box as showFirst() does. The source must outlive the box.
    void setSource(VListSource& source) const;

    // Both count anew, read the lines in view anew and select the item: call one after the source changed.
    void showFirst() const;
    void show(const VListItem& item) const;

    // It may have been scrolled out of view.
    std::optional<VListItem> selection() const;
    std::vector<VListItem> linesInView() const;

private:
    HWND window_;
};

}  // namespace tamrel
