// What list boxes and combo boxes share.
#pragma once

#include <QStandardItemModel>
#include <vector>

#include "src/standard_controls.h"

namespace tamrel::window {

// Where the first cell of a row keeps the item's whole text and its value.
constexpr int kWholeTextRole = Qt::UserRole;
constexpr int kValueRole = Qt::UserRole + 1;

class ItemList : public StandardControl {
public:
    using StandardControl::StandardControl;

    // The first cell of a row; null when there is no such row.
    QStandardItem* item(int index) const { return model_.item(index); }
    int count() const { return model_.rowCount(); }

    // Where ListControl::add puts a new item.
    int placeFor(std::string_view text, LPARAM data) const;
    void insert(int index, std::string_view text, LPARAM data);
    void remove(int first, int count);
    void setItemText(int index, std::string_view text);
    // Makes a change of the program's own, of which nobody is notified.
    void quietly(const std::function<void()>& change);

    virtual std::vector<int> selections() const = 0;
    // An index that no item has selects nothing.
    virtual void selectOnly(int index) = 0;
    virtual void setSelected(int index, bool selected) = 0;

    // Lets the parent draw an item over its background.
    void drawItem(QPainter& painter, const QRect& rect, int index, UINT state) const;

    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void notifyOfUser(int code) const;
    // Changes the rows without the widget choosing a selection of its own.
    virtual void changeRows(const std::function<void()>& change) = 0;

    QStandardItemModel model_{0, 1};

private:
    bool quiet_ = false;
};

}  // namespace tamrel::window
