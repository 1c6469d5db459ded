/*
 * Keeps the items of list boxes and combo boxes in a Qt item model, one row for each item, and
 * serves them to programs through ListControl. ListControl looks the ItemList up by its window
 * handle on each call, so a handle that names no such list gives an empty answer. Changes made by
 * the program run inside quietly, which silences notifyOfUser meanwhile. The parent takes part
 * through messages: it draws items, can order those without text, and hears when an item with a
 * value goes away.
 */
#include "src/item_list.h"

#include <QComboBox>
#include <QPainter>
#include <QScopedValueRollback>

#include "src/record.h"
#include "window/controls.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace window {
namespace {

LRESULT askParent(HWND list, UINT message, LPARAM lParam) {
    return SendMessage(GetParent(list), message, static_cast<WPARAM>(GetDlgCtrlID(list)), lParam);
}

}  // namespace

// A binary search that relies on the rows being in order already. An equal item goes behind those
// present: for "B" in a, b, b, c the middle is 2 (equal, low becomes 3), then 3 (smaller, high
// becomes 3), so the answer is 3. An unsorted list takes new items at its end.
int ItemList::placeFor(std::string_view text, LPARAM data) const {
    if (!node_.has(ui::Node::kSorted)) return count();
    const ListControl list(handle());
    int low = 0;
    for (int high = count(); low < high;) {
        const int middle = low + (high - low) / 2;
        const COMPAREITEMSTRUCT items{data, list.data(middle)};
        // Without text there is nothing to compare in an owner-drawn list, so the parent orders
        // the two values. A negative answer puts the new item first.
        const bool byValue = text.empty() && node_.has(ui::Node::kOwnerDrawn);
        const LRESULT order = byValue ? askParent(handle(), WM_COMPAREITEM, toParam(&items))
                                      : compareIgnoringCase(text, list.text(middle));
        if (order < 0) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return low;
}

// The old value is restored rather than false, so a nested call, such as setItemText inside
// another quiet change, does not end the silence early.
void ItemList::quietly(const std::function<void()>& change) {
    const QScopedValueRollback quiet(quiet_, true);
    change();
}

void ItemList::notifyOfUser(int code) const {
    if (!quiet_) notify(code);
}

void ItemList::insert(int index, std::string_view text, LPARAM data) {
    auto* cell = new QStandardItem;
    cell->setData(qlonglong{data}, kValueRole);
    quietly([&] { changeRows([&] { model_.insertRow(index, cell); }); });
    // The text comes after the row, because setItemText finds its item by index.
    setItemText(index, text);
}

void ItemList::setItemText(int index, std::string_view text) {
    const QString whole = toQString(text);
    const bool inColumns = node_.kind == ui::Node::Kind::ListBox && !node_.has(ui::Node::kOwnerDrawn);
    const QStringList cells = inColumns ? whole.split('\t') : QStringList{whole};
    quietly([&] {
        // The whole text is kept apart from the cells, which may hold only pieces of it between
        // tabs. ListControl::text reads it back from here.
        item(index)->setData(whole, kWholeTextRole);
        model_.setColumnCount(std::max(model_.columnCount(), static_cast<int>(cells.size())));
        for (int column = 0; column < model_.columnCount(); ++column) {
            // Columns are added but not taken away, so each one is written. When "x" replaces
            // "a\tb\tc", value() gives empty strings for columns 1 and 2, which clears the old
            // pieces.
            model_.setData(model_.index(index, column), cells.value(column));
        }
    });
}

void ItemList::remove(int first, int count) {
    const HWND list = handle();
    std::vector<LPARAM> values;
    // The values are collected first, since they vanish with the rows. WM_DELETEITEM goes out
    // after the removal, so a parent that looks at the list then no longer finds the items. A
    // value of 0 is not reported.
    for (int index = first; index < first + count; ++index) values.push_back(ListControl(list).data(index));
    quietly([&] { changeRows([&] { model_.removeRows(first, count); }); });
    for (const LPARAM value : values) {
        if (value != 0) askParent(list, WM_DELETEITEM, value);
    }
}

void ItemList::drawItem(QPainter& painter, const QRect& rect, int index, UINT state) const {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setFont(widget()->font());
    painter.setPen(
        widget()->palette().color((state & ODS_SELECTED) != 0 ? QPalette::HighlightedText : QPalette::Text));
    {
        // The block ends the canvas before the painter is restored, as the canvas draws through
        // that painter.
        const std::unique_ptr<Canvas> canvas = canvasOn(painter);
        const DRAWITEMSTRUCT request{.CtlID = node_.id,
                                     .itemID = index,
                                     .itemState = state | (widget()->isEnabled() ? 0 : ODS_DISABLED),
                                     .hwndItem = handle(),
                                     .hDC = canvas.get(),
                                     .rcItem = toRect(rect),
                                     .itemData = ListControl(handle()).data(index)};
        askParent(handle(), WM_DRAWITEM, toParam(&request));
    }
    painter.restore();
}

std::optional<LRESULT> ItemList::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Emptying the list while its window can still be named lets the parent release what the
    // values stand for. The message then goes on as usual.
    if (message == WM_DESTROY) remove(0, count());
    if (message == WM_CHAR && wParam > ' ' &&
        SendMessage(handle(), WM_CHARTOITEM, wParam, lParam) == kCharHandled) {
        return 0;
    }
    return {};
}

}  // namespace window

namespace {

using window::ItemList;

QStandardItem* itemAt(HWND window, int index) {
    const auto* list = controlOf<ItemList>(window);
    return list != nullptr ? list->item(index) : nullptr;
}

void changeItem(HWND window, int index, int role, const QVariant& value) {
    if (QStandardItem* item = itemAt(window, index)) {
        controlOf<ItemList>(window)->quietly([&] { item->setData(value, role); });
    }
}

// Looks at every item once, starting behind `after`.
int search(int count, int after, const std::function<bool(int)>& matches) {
    for (int step = 1; step <= count; ++step) {
        if (const int index = (std::max(after, -1) + step) % count; matches(index)) return index;
    }
    return ListControl::kNone;
}

}  // namespace

int ListControl::count() const {
    const auto* list = controlOf<ItemList>(window_);
    return list != nullptr ? list->count() : 0;
}

int ListControl::add(std::string_view text, LPARAM data, Icon icon) const {
    const auto* list = controlOf<ItemList>(window_);
    return list != nullptr ? insert(list->placeFor(text, data), text, data, icon) : kNone;
}

int ListControl::insert(int index, std::string_view text, LPARAM data, Icon icon) const {
    auto* list = controlOf<ItemList>(window_);
    if (list == nullptr) return kNone;
    // An index outside the list means the end, and the index returned is the one really used.
    if (index < 0 || index > list->count()) index = list->count();
    list->insert(index, text, data);
    if (icon != Icon{}) setIcon(index, icon);
    return index;
}

void ListControl::remove(int index) const {
    if (itemAt(window_, index) != nullptr) controlOf<ItemList>(window_)->remove(index, 1);
}

void ListControl::clear() const {
    if (auto* list = controlOf<ItemList>(window_)) list->remove(0, list->count());
}

std::string ListControl::text(int index) const {
    const QStandardItem* item = itemAt(window_, index);
    return item != nullptr ? fromQString(item->data(window::kWholeTextRole).toString()) : std::string();
}

std::vector<std::string> ListControl::texts() const {
    std::vector<std::string> all;
    for (int index = 0; index < count(); ++index) all.push_back(text(index));
    return all;
}

LPARAM ListControl::data(int index) const {
    const QStandardItem* item = itemAt(window_, index);
    // 0 is also the answer for a missing item, so it does not prove that the item exists.
    return item != nullptr ? item->data(window::kValueRole).toLongLong() : 0;
}

void ListControl::setIcon(int index, Icon icon) const {
    changeItem(window_, index, Qt::DecorationRole, icon == Icon{} ? QVariant() : toQIcon(icon));
}

int ListControl::find(std::string_view wanted) const {
    return search(count(), kNone, [&](int index) { return equalIgnoringCase(text(index), wanted); });
}

int ListControl::findPrefix(std::string_view prefix, int after) const {
    return search(count(), after, [&](int index) { return startsWithIgnoringCase(text(index), prefix); });
}

int ListControl::findData(LPARAM wanted) const {
    return search(count(), kNone, [&](int index) { return data(index) == wanted; });
}

std::vector<int> ListControl::selections() const {
    const auto* list = controlOf<ItemList>(window_);
    return list != nullptr ? list->selections() : std::vector<int>();
}

int ListControl::selection() const {
    const std::vector<int> all = selections();
    return all.empty() ? kNone : all.front();
}

// An index that no item has still clears the selection, and the answer is then false.
bool ListControl::select(int index) const {
    if (auto* list = controlOf<ItemList>(window_)) list->quietly([&] { list->selectOnly(index); });
    return itemAt(window_, index) != nullptr;
}

void ListControl::setSelected(int index, bool selected) const {
    if (auto* list = controlOf<ItemList>(window_)) list->quietly([&] { list->setSelected(index, selected); });
}

void ListControl::dropDown() const {
    if (auto* combo = qobject_cast<QComboBox*>(widgetOf(window_)); combo && combo->isVisible())
        combo->showPopup();
}

}  // namespace tamrel
