#pragma once

#include <QTreeWidget>
#include <functional>
#include <optional>

namespace tamrel::velgui {

// A tree widget in which the user only asks: a click, a key or a drag is reported as a wish, and the
// selection and the items change only when the program says so.
class TreeView : public QTreeWidget {
public:
    explicit TreeView(QWidget* parent);
    ~TreeView() override;

    std::function<void(QTreeWidgetItem* item)> onWishToSelect;
    std::function<void(QTreeWidgetItem* target)> onWishToDrop;  // the selected item, onto `target`

    void setDraggable(bool draggable) { draggable_ = draggable; }
    // Runs a change made by the program, during which Qt may move the selection freely.
    void change(const std::function<void()>& action);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class GuardedSelection;

    bool pressedOnSelection() const;
    QTreeWidgetItem* dropTargetAt(QPoint point) const;
    void endDrag();

    bool changing_ = false;
    bool draggable_ = false;
    bool dragging_ = false;
    std::optional<QPoint> pressedAt_;
    QPoint pointer_;
};

}  // namespace tamrel::velgui
