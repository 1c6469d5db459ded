// The widgets of list boxes and combo boxes.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include "src/item_list.h"
#include "window/controls.h"

namespace tamrel::window {
namespace {

constexpr int kRowPadding = 5;
constexpr int kColumnGap = 14;
constexpr int kShortestComboText = 10;
constexpr int kVisibleComboItems = 16;

// Gives rows some air, and hands those of an owner-drawn list to the parent.
class ItemDelegate : public QStyledItemDelegate {
public:
    // The delegate keeps only a reference, so the list has to outlive the view that asks this
    // delegate to measure and paint.
    ItemDelegate(const ItemList& list, bool ownerDrawn, QObject* parent)
        : QStyledItemDelegate(parent), list_(list), ownerDrawn_(ownerDrawn) {}

    // The row height is the largest of three values: the parent's reply to WM_MEASUREITEM, Qt's
    // own height, and the font height plus kRowPadding. With no owner drawing, a natural height of
    // 17 and a font height of 16, that is max(0, 17, 21) = 21. A parent can therefore make rows
    // taller but not lower than the other two. The width gains kColumnGap, so 60 becomes 74.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const HWND list = list_.handle();
        const LRESULT asked = ownerDrawn_ ? SendMessage(GetParent(list), WM_MEASUREITEM,
                                                        static_cast<WPARAM>(GetDlgCtrlID(list)))
                                          : 0;
        const QSize natural = QStyledItemDelegate::sizeHint(option, index);
        return {natural.width() + kColumnGap, std::max({static_cast<int>(asked), natural.height(),
                                                        option.fontMetrics.height() + kRowPadding})};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!ownerDrawn_) return QStyledItemDelegate::paint(painter, option, index);
        // Only the row's background panel is drawn here. Calling the base paint as well would put
        // the model's own text beneath what the parent draws.
        option.widget->style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
        list_.drawItem(*painter, option.rect, index.row(),
                       (option.state.testFlag(QStyle::State_Selected) ? ODS_SELECTED : 0) |
                           (option.state.testFlag(QStyle::State_HasFocus) ? ODS_FOCUS : 0));
    }

private:
    const ItemList& list_;
    bool ownerDrawn_;
};

class ListBoxControl : public ItemList {
public:
    using ItemList::ItemList;

    QWidget* createWidget(QWidget* parent, const WindowSpec& /*spec*/) override {
        QStringList headers;
        for (const std::string& header : node_.headers) headers += toQString(header);
        model_.setHorizontalHeaderLabels(headers);

        view_ = new QTreeView(parent);
        // Qt gives the view a new selection model in setModel, so the connection to
        // selectionModel() further down has to come after this line.
        view_->setModel(&model_);
        view_->setItemDelegate(new ItemDelegate(*this, node_.has(ui::Node::kOwnerDrawn), view_));
        view_->setRootIsDecorated(false);
        // The view takes one row's height for all of them, so rows of differing heights would be
        // laid out wrongly.
        view_->setUniformRowHeights(true);
        view_->setAllColumnsShowFocus(true);
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        if (node_.has(ui::Node::kMultiple)) view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view_->setHeaderHidden(headers.isEmpty());
        view_->header()->setSectionsMovable(false);
        view_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

        // Qt emits selectionChanged for changes made by selectOnly and setSelected too, not just
        // for clicks, so both lead to this handler.
        const auto changed = [this] { notifyOfUser(LBN_SELCHANGE); };
        QObject::connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, view_, changed);
        QObject::connect(view_, &QTreeView::doubleClicked, [this] { notify(LBN_DBLCLK); });
        return view_;
    }

    // The selection model lists selected cells, not rows, and promises no order. Keeping column 0
    // alone counts each row once: with rows 4 and 1 selected in a two-column list, four cells come
    // in and {1, 4} goes out.
    std::vector<int> selections() const override {
        std::vector<int> rows;
        for (const QModelIndex& cell : view_->selectionModel()->selectedIndexes()) {
            if (cell.column() == 0) rows.push_back(cell.row());
        }
        std::ranges::sort(rows);
        return rows;
    }

    // The Select flag adds to a selection, so it is clear() that drops the rows chosen before,
    // along with the current index. An index outside the model, such as -1, yields an invalid
    // model index, and the list is left with nothing selected.
    void selectOnly(int index) override {
        view_->selectionModel()->clear();
        view_->selectionModel()->setCurrentIndex(model_.index(index, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // The selection model does not enforce the view's single-selection mode, so in a list without
    // kMultiple a selection goes through selectOnly to replace the old one. Deselecting touches
    // just the given row.
    void setSelected(int index, bool selected) override {
        if (selected && !node_.has(ui::Node::kMultiple)) return selectOnly(index);
        const auto change = selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        view_->selectionModel()->select(model_.index(index, 0), change | QItemSelectionModel::Rows);
    }

    bool isChange(int code) const override { return code == LBN_SELCHANGE; }
    bool isDoubleClick(int code) const override { return code == LBN_DBLCLK; }

protected:
    // When the current row is removed, Qt moves on to a neighbour and selects it. The persistent
    // index reveals this: it follows its row through insertions and removals, and turns invalid
    // when that row goes. A single-selection list then ends with nothing selected, while a
    // kMultiple list keeps what remains. The index has to be taken before change() runs.
    void changeRows(const std::function<void()>& change) override {
        const QPersistentModelIndex current = view_->currentIndex();
        const bool hadCurrent = current.isValid();
        change();
        if (hadCurrent && !current.isValid() && !node_.has(ui::Node::kMultiple)) view_->clearSelection();
    }

private:
    QTreeView* view_ = nullptr;
};

class ComboWidget : public QComboBox {
public:
    ComboWidget(const ItemList& list, bool ownerDrawn, QWidget* parent)
        : QComboBox(parent), list_(list), ownerDrawn_(ownerDrawn) {}

    void showPopup() override {
        // The parent hears of the drop-down before the popup opens, so items that it adds in
        // response are already there when the list appears.
        NotifyParent(list_.handle(), CBN_DROPDOWN);
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // Three cases stay with Qt: a combo that isn't owner-drawn, an editable one, whose text
        // belongs to its line edit, and one with no current item, for which there is no row to
        // draw.
        if (!ownerDrawn_ || isEditable() || currentIndex() < 0) return QComboBox::paintEvent(event);
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // This draws the frame and arrow but not the label, which leaves the field free for
        // drawItem.
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        list_.drawItem(painter, field, currentIndex(), 0);
    }

private:
    const ItemList& list_;
    bool ownerDrawn_;
};

class ComboBoxControl : public ItemList {
public:
    using ItemList::ItemList;

    QWidget* createWidget(QWidget* parent, const WindowSpec& /*spec*/) override {
        const bool ownerDrawn = node_.has(ui::Node::kOwnerDrawn);
        combo_ = new ComboWidget(*this, ownerDrawn, parent);
        combo_->setModel(&model_);
        combo_->setItemDelegate(new ItemDelegate(*this, ownerDrawn, combo_));
        combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        combo_->setMinimumContentsLength(kShortestComboText);
        combo_->setMaxVisibleItems(kVisibleComboItems);
        if (node_.has(ui::Node::kEditable)) {
            // The line edit exists only once the combo is editable; before this call lineEdit() is
            // null, and the lines below that use it would fail. Qt also installs a completer here,
            // which is why it is removed afterwards.
            combo_->setEditable(true);
            combo_->setInsertPolicy(QComboBox::NoInsert);
            combo_->setCompleter(nullptr);
            restrictInput(*combo_->lineEdit(), node_);
            // textEdited reports typing alone, so the setEditText call in changeRows raises no
            // CBN_EDITCHANGE.
            QObject::connect(combo_->lineEdit(), &QLineEdit::textEdited, [this] { notify(CBN_EDITCHANGE); });
        }
        // activated is emitted when the user picks an item, even the one already current, and not
        // when code calls setCurrentIndex.
        QObject::connect(combo_, &QComboBox::activated, [this] { notifyOfUser(CBN_SELCHANGE); });
        return combo_;
    }

    std::optional<LRESULT> onMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_SETFOCUS) notify(CBN_SETFOCUS);
        return ItemList::onMessage(message, wParam, lParam);
    }

    std::string text() const override { return fromQString(combo_->currentText()); }

    // Selecting an item rewrites the text of an editable combo, so it has to come before
    // Control::setText and not after it.
    void setText(std::string_view text) override {
        selectOnly(ListControl(handle()).find(text));
        Control::setText(text);
    }

    // If item 2 is "Blue" and the user types on to "Blues", Qt may still report index 2, but the
    // texts differ and the result is empty.
    std::vector<int> selections() const override {
        const int index = combo_->currentIndex();
        // What the user has typed over an item is no longer that item.
        return index >= 0 && combo_->itemText(index) == combo_->currentText() ? std::vector{index}
                                                                              : std::vector<int>();
    }

    void selectOnly(int index) override { combo_->setCurrentIndex(index); }

    void setSelected(int index, bool selected) override {
        // Deselecting matters only for the current item. With item 3 current, deselecting 5
        // changes nothing, while deselecting 3 leaves the combo without a selection.
        if (selected || index == combo_->currentIndex()) selectOnly(selected ? index : ListControl::kNone);
    }

    // Typing counts as a change too, since it alters the text without any CBN_SELCHANGE.
    bool isChange(int code) const override { return code == CBN_SELCHANGE || code == CBN_EDITCHANGE; }

protected:
    // Keeps the chosen item and the typed text across a change of rows. The persistent index moves
    // with its item: if item 4 is current and a row is inserted at 0, current.row() becomes 5. If
    // the item itself is removed, it becomes -1 and nothing is selected. The text is put back last
    // because setCurrentIndex replaces it.
    void changeRows(const std::function<void()>& change) override {
        const QPersistentModelIndex current = model_.index(combo_->currentIndex(), 0);
        const QString typed = combo_->currentText();
        change();
        combo_->setCurrentIndex(current.row());
        if (combo_->isEditable()) combo_->setEditText(typed);
    }

private:
    QComboBox* combo_ = nullptr;
};

}  // namespace

// Any kind other than ComboBox gets a list box, so callers must pass only nodes that are meant to
// be lists.
std::unique_ptr<Control> makeList(const ui::Node& node) {
    if (node.kind == ui::Node::Kind::ComboBox) return std::make_unique<ComboBoxControl>(node);
    return std::make_unique<ListBoxControl>(node);
}

}  // namespace tamrel::window
