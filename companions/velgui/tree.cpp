#include "velgui/tree.h"

#include <QTreeWidgetItemIterator>
#include <map>

#include "tree_view.h"
#include "window/qt_bridge.h"
#include "window/qt_drawing.h"

namespace tamrel {
namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kSelectionChanged = 10;

// The user's wishes are posted, so that a handler runs outside Qt's handling of the input and may refill the
// tree.
constexpr UINT kSelectWished = WM_USER + 1;
constexpr UINT kDropWished = WM_USER + 2;

std::string keyOf(const QTreeWidgetItem* item) {
    return item == nullptr ? std::string() : item->data(0, kKeyRole).toByteArray().toStdString();
}

class KeyedTree : public Control {
public:
    QWidget* createWidget(QWidget* parent, const WindowSpec&) override {
        view_ = new velgui::TreeView(parent);
        view_->setIconSize({kSmallIconSize, kSmallIconSize});
        view_->onWishToSelect = [this](QTreeWidgetItem* item) { post(kSelectWished, item); };
        view_->onWishToDrop = [this](QTreeWidgetItem* target) { post(kDropWished, target); };
        return view_;
    }

    std::optional<LRESULT> onMessage(UINT message, WPARAM, LPARAM) override {
        if (message == kSelectWished) selectForUser(std::exchange(wished_, {}));
        if (message == kDropWished) dropForUser(std::exchange(dropTarget_, {}));
        if (message == WM_DESTROY) setHandlers({});
        return {};
    }

    bool isChange(int code) const override { return code == kSelectionChanged; }

    velgui::TreeView& view() const { return *view_; }

    void setHandlers(TreeHandlers handlers) {
        handlers_ = std::move(handlers);
        view_->setDraggable(static_cast<bool>(handlers_.dropped));
    }

    QTreeWidgetItem* find(std::string_view key) const {
        const auto found = items_.find(key);
        return found == items_.end() ? nullptr : found->second;
    }

    bool add(std::string_view parent, std::string_view key, std::string_view text, Icon icon) {
        if (key.empty() || find(key) != nullptr) return false;
        auto* const item = new QTreeWidgetItem({toQString(text)});
        item->setIcon(0, toQIcon(icon));
        item->setData(0, kKeyRole, QByteArray::fromStdString(std::string(key)));
        QTreeWidgetItem* const above = find(parent);
        view_->change([&] { (above != nullptr ? above : view_->invisibleRootItem())->addChild(item); });
        item->setExpanded(true);
        items_.emplace(key, item);
        return true;
    }

    void remove(QTreeWidgetItem* item) {
        const std::string selected = selection();
        forget(item);
        view_->change([item] { delete item; });
        select(find(selected));
    }

    void clear() {
        items_.clear();
        view_->change([this] { view_->clear(); });
    }

    std::string selection() const { return keyOf(view_->currentItem()); }

    void select(QTreeWidgetItem* item) {
        view_->change([&] { view_->setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect); });
        if (item != nullptr) view_->scrollToItem(item);
    }

private:
    void post(UINT wish, const QTreeWidgetItem* item) {
        (wish == kSelectWished ? wished_ : dropTarget_) = keyOf(item);
        PostMessage(handle(), wish);
    }

    void forget(const QTreeWidgetItem* item) {
        items_.erase(keyOf(item));
        for (int child = 0; child < item->childCount(); ++child) forget(item->child(child));
    }

    // Handlers are called through copies, because one may set new handlers.
    void selectForUser(const std::string& key) {
        const TreeHandlers handlers = handlers_;
        if (find(key) == nullptr || key == selection()) return;
        if (handlers.mayChange && !handlers.mayChange()) return;
        if (find(key) == nullptr) return;
        select(find(key));
        if (handlers.selected) handlers.selected(key);
        notify(kSelectionChanged);
    }

    void dropForUser(const std::string& target) {
        const TreeHandlers handlers = handlers_;
        const std::string moved = selection();
        if (!handlers.dropped || find(target) == nullptr || moved.empty()) return;
        if (handlers.mayChange && !handlers.mayChange()) return;
        if (handlers.dropped(moved, target)) move(find(moved), find(target));
    }

    void move(QTreeWidgetItem* item, QTreeWidgetItem* newParent) {
        if (item == nullptr || newParent == nullptr || item->parent() == newParent) return;
        const std::string selected = selection();
        view_->change([&] {
            (item->parent() != nullptr ? item->parent() : view_->invisibleRootItem())->removeChild(item);
            newParent->addChild(item);
        });
        newParent->setExpanded(true);
        view_->expandRecursively(view_->indexFromItem(item));
        select(find(selected));
    }

    velgui::TreeView* view_ = nullptr;
    std::map<std::string, QTreeWidgetItem*, std::less<>> items_;
    TreeHandlers handlers_;
    std::string wished_;
    std::string dropTarget_;
};

QTreeWidgetItem* itemOf(HWND window, std::string_view key) {
    const auto* const tree = controlOf<KeyedTree>(window);
    return tree == nullptr ? nullptr : tree->find(key);
}

}  // namespace

ui::Tree::Tree(int id) : CustomElement(std::string(kTreeClass), id) {
    RegisterControlClass<KeyedTree>(kTreeClass);
    node_.lines = 10;
}

void TreeControl::setHandlers(TreeHandlers handlers) const {
    if (auto* const tree = controlOf<KeyedTree>(window_)) tree->setHandlers(std::move(handlers));
}

bool TreeControl::add(std::string_view parent, std::string_view key, std::string_view text, Icon icon) const {
    auto* const tree = controlOf<KeyedTree>(window_);
    return tree != nullptr && tree->add(parent, key, text, icon);
}

bool TreeControl::remove(std::string_view key) const {
    QTreeWidgetItem* const item = itemOf(window_, key);
    if (item != nullptr) controlOf<KeyedTree>(window_)->remove(item);
    return item != nullptr;
}

void TreeControl::clear() const {
    if (auto* const tree = controlOf<KeyedTree>(window_)) tree->clear();
}

bool TreeControl::contains(std::string_view key) const {
    return itemOf(window_, key) != nullptr;
}

std::vector<std::string> TreeControl::keys() const {
    std::vector<std::string> keys;
    if (const auto* const tree = controlOf<KeyedTree>(window_))
        for (QTreeWidgetItemIterator item(&tree->view()); *item != nullptr; ++item)
            keys.push_back(keyOf(*item));
    return keys;
}

std::string TreeControl::parent(std::string_view key) const {
    const QTreeWidgetItem* const item = itemOf(window_, key);
    return item == nullptr ? std::string() : keyOf(item->parent());
}

std::string TreeControl::text(std::string_view key) const {
    const QTreeWidgetItem* const item = itemOf(window_, key);
    return item == nullptr ? std::string() : fromQString(item->text(0));
}

void TreeControl::setText(std::string_view key, std::string_view text) const {
    if (QTreeWidgetItem* const item = itemOf(window_, key)) item->setText(0, toQString(text));
}

std::optional<std::string> TreeControl::selection() const {
    const auto* const tree = controlOf<KeyedTree>(window_);
    if (tree == nullptr || tree->selection().empty()) return {};
    return tree->selection();
}

bool TreeControl::select(std::string_view key) const {
    QTreeWidgetItem* const item = itemOf(window_, key);
    if (item != nullptr) controlOf<KeyedTree>(window_)->select(item);
    return item != nullptr;
}

Rect TreeControl::itemRect(std::string_view key) const {
    const QTreeWidgetItem* const item = itemOf(window_, key);
    if (item == nullptr) return {};
    const QRect rect = item->treeWidget()->visualItemRect(item);
    return Rect::at(rect.x(), rect.y(), rect.width(), rect.height());
}

}  // namespace tamrel
