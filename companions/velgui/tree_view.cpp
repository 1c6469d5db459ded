#include "tree_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>

namespace tamrel::velgui {

// Every way in which Qt moves the selection leads through these calls.
class TreeView::GuardedSelection : public QItemSelectionModel {
public:
    explicit GuardedSelection(TreeView& view) : QItemSelectionModel(view.model(), &view), view_(view) {}

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
        if (view_.changing_) return QItemSelectionModel::setCurrentIndex(index, command);
        if (index.isValid() && !isSelected(index)) view_.onWishToSelect(view_.itemFromIndex(index));
    }

    using QItemSelectionModel::select;
    void select(const QItemSelection& selection, SelectionFlags command) override {
        if (view_.changing_) QItemSelectionModel::select(selection, command);
    }

private:
    TreeView& view_;
};

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setSelectionModel(new GuardedSelection(*this));
    header()->setStretchLastSection(true);
}

// Left to the base class, the selection would be cleared when its guard has no view to ask any more.
TreeView::~TreeView() {
    change([this] { clear(); });
}

void TreeView::change(const std::function<void()>& action) {
    const QScopedValueRollback changing(changing_, true);
    action();
}

bool TreeView::pressedOnSelection() const {
    const QTreeWidgetItem* const pressed = pressedAt_ ? itemAt(*pressedAt_) : nullptr;
    return pressed != nullptr && pressed == currentItem();
}

QTreeWidgetItem* TreeView::dropTargetAt(QPoint point) const {
    const QTreeWidgetItem* const dragged = currentItem();
    QTreeWidgetItem* const target = itemAt(point);
    if (dragged == nullptr || target == dragged->parent()) return nullptr;
    for (const QTreeWidgetItem* above = target; above != nullptr; above = above->parent())
        if (above == dragged) return nullptr;
    return target;
}

void TreeView::mousePressEvent(QMouseEvent* event) {
    endDrag();
    if (draggable_ && event->button() == Qt::LeftButton) pressedAt_ = event->pos();
    QTreeWidget::mousePressEvent(event);
}

void TreeView::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) return QTreeWidget::mouseMoveEvent(event);
    if (!dragging_)
        dragging_ = pressedOnSelection() &&
                    (event->pos() - *pressedAt_).manhattanLength() >= QApplication::startDragDistance();
    if (!dragging_) return;

    pointer_ = event->pos();
    if (pointer_.y() < 0) scrollTo(indexAbove(indexAt({0, 0})));
    if (const int bottom = viewport()->height() - 1; pointer_.y() > bottom)
        scrollTo(indexBelow(indexAt({0, bottom - rowHeight(currentIndex()) + 1})));
    viewport()->setCursor(dropTargetAt(pointer_) != nullptr ? Qt::DragMoveCursor : Qt::ForbiddenCursor);
    viewport()->update();
}

void TreeView::mouseReleaseEvent(QMouseEvent* event) {
    if (QTreeWidgetItem* const target = dragging_ ? dropTargetAt(event->pos()) : nullptr)
        onWishToDrop(target);
    endDrag();
    QTreeWidget::mouseReleaseEvent(event);
}

void TreeView::keyPressEvent(QKeyEvent* event) {
    if (!dragging_) return QTreeWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape) endDrag();
}

void TreeView::endDrag() {
    pressedAt_.reset();
    dragging_ = false;
    viewport()->unsetCursor();
    viewport()->update();
}

void TreeView::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    const QTreeWidgetItem* const target = dragging_ ? dropTargetAt(pointer_) : nullptr;
    if (target == nullptr) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(visualItemRect(target).adjusted(0, 0, -1, -1));
}

}  // namespace tamrel::velgui
